#!/usr/bin/env bash
# Starts the desktop program as a first-time user would (fresh XDG folders, so it
# makes a book with one chapter) under Xvfb with the accessibility bus on, opens
# its dialogs from the keyboard, and walks the accessibility tree each time with
# accessibility_walk.py. Needs Xvfb, xdotool, dbus-run-session, at-spi2-core and
# python3-pyatspi. Usage: bench/ui/accessibility_check.sh [BUILD_DIR]
# Exit status 1 when the walk found something; the findings are printed.
set -euo pipefail

BUILD=$(realpath "${1:-build/ci}")
HERE=$(cd "$(dirname "$0")" && pwd)
[ -x "$BUILD/bin/quillomat" ] || { echo "no $BUILD/bin/quillomat" >&2; exit 2; }

if [ "${QUILL_INSIDE_BUS:-}" != 1 ]; then
    WORK=$(mktemp -d)
    trap 'kill "$XVFB" 2>/dev/null || true; rm -rf "$WORK"' EXIT
    display=90
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1280x900x24 >"$WORK/xvfb.log" 2>&1 &
    XVFB=$!
    sleep 2
    DISPLAY=":$display" WORK="$WORK" BUILD="$BUILD" QUILL_INSIDE_BUS=1 dbus-run-session -- "$0" "$BUILD"
    exit $?
fi

# Inside the private session bus.
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QUILLOMAT_NULL_AUDIO=1
/usr/libexec/at-spi-bus-launcher --launch-immediately &
BUS=$!
sleep 1
"$BUILD/bin/quillomat" >"$WORK/app.log" 2>&1 &
APP=$!
trap 'kill "$APP" "$BUS" 2>/dev/null || true' EXIT
sleep 6

status=0
walk() {
    echo "== $1"
    /usr/bin/python3 "$HERE/accessibility_walk.py" Quillomat | grep -E "^window|PROBLEM|problem" || status=1
}
# Gives the main window the keyboard (there is no window manager), then sends the keys.
keys() {
    local window
    window=$(xdotool search --name '^Quillomat$' | head -1)
    xdotool mousemove --window "$window" 500 10 click 1
    sleep 0.5
    for key in "$@"; do xdotool key "$key"; sleep 0.4; done
    sleep 1.5
}

walk "main window, first start (a book with a chapter)"
for dialog in "alt+p n:Preferences for New Books" "alt+p b:Preferences for Current Book" \
    "alt+p r:Pronunciation" "alt+p m:Remove Voice" "alt+f b:Restore Library from Backup" "alt+h a:About"; do
    IFS=: read -r combo label <<<"$dialog"
    keys $combo
    walk "$label"
    xdotool key Escape
    sleep 0.5
done
exit $status
