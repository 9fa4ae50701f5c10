#!/usr/bin/env bash
# Three `render --jobs 3` of one 12-chapter book (chapters of different
# lengths) at the same time, all into one folder, with the time between making
# a temporary file and locking it stretched to FLOCK_DELAY_MS (default 300) by
# a preloaded flock (slow_flock.c). Counts the chapters made and the ones
# reported failed. Usage: bench/render_race.sh BUILD_DIR [CLI]   (a second
# CLI, e.g. an older build, is measured the same way beside it)
set -euo pipefail

BUILD=${1:-build/bench}
OTHER=${2:-}
source "$(dirname "$0")/common.sh"
need cc espeak-ng python3

cc -shared -fPIC -O2 -o "$WORK/slow_flock.so" "$HERE/slow_flock.c" -ldl
bash "$HERE/make_book.sh" "$CLI" 100 >/dev/null
# Chapters of 100 to 1200 words.
n=0
"$CLI" list | awk -F'\t' '$1 == "C" { print $12 }' | while read -r text; do
    n=$((n + 1))
    python3 "$HERE/make_text.py" $((n * 100)) >"$text"
done
mapfile -t AUDIO < <("$CLI" list | awk -F'\t' '$1 == "C" { print $14 }')
# One command changes a library at a time: each run has a copy of the library
# (the same chapters, so the same audio files and folder) and its own runtime
# folder, where that lock lives.
LIBRARY=$(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -name '*.dat' | head -1)

race() {
    local cli=$1 label=$2
    rm -f "${AUDIO[@]}"
    local pids=()
    for run in 1 2 3; do
        cp "$LIBRARY" "$WORK/library$run.dat"
        mkdir -p -m 700 "$WORK/runtime$run"
        XDG_RUNTIME_DIR="$WORK/runtime$run" LD_PRELOAD="$WORK/slow_flock.so" \
            "$cli" render 0 --jobs 3 --library "$WORK/library$run.dat" >"$WORK/out$run" 2>"$WORK/err$run" &
        pids+=($!)
    done
    local status=0
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    local failed
    failed=$(cat "$WORK"/out? "$WORK"/err? | grep -cE "chapter .* failed" || true)
    local made=0
    for file in "${AUDIO[@]}"; do [ -s "$file" ] && made=$((made + 1)); done
    local left
    left=$(find "$(dirname "${AUDIO[0]}")" -name 'KEL*' | wc -l)
    echo "  $label: $((36 - failed)) of 36 renders made ($failed reported failed), $made of 12 audio files present," \
        "$left temporary files left, exit status of the runs: $status"
}

echo "Render race: 3 x render --jobs 3, 12 chapters, one folder, create-to-lock stretched to ${FLOCK_DELAY_MS:-300} ms"
race "$CLI" "this build"
[ -n "$OTHER" ] && race "$OTHER" "$OTHER"
exit 0
