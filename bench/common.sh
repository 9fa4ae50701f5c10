# Shared by the benchmark scripts: source it after setting BUILD.
# Gives HERE, CLI, a scratch folder WORK (removed on exit) that also holds the
# XDG folders, so a benchmark never touches the user's own profile or library,
# and the functions need, run and report.

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
CLI=$(cd "$BUILD" && pwd)/bin/quillomat-cli
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# need TOOL... : stops when a tool is missing.
need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "missing $tool (run scripts/setup.sh)" >&2; exit 1; }
    done
}

# run LABEL CMD... : runs CMD, appends "wall kilobytes user system" to $WORK/LABEL.
run() {
    local label=$1
    shift
    /usr/bin/time -f "%e %M %U %S" -o "$WORK/time" "$@" >/dev/null 2>"$WORK/stderr" || {
        cat "$WORK/stderr" >&2
        return 1
    }
    cat "$WORK/time" >>"$WORK/$label"
}

# report LABEL TITLE : median wall and processor seconds, peak memory of the repetitions.
report() {
    python3 - "$WORK/$1" "$2" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
secs = statistics.median(float(r[0]) for r in rows)
cpu = statistics.median(float(r[2]) + float(r[3]) for r in rows)
peak = max(int(r[1]) for r in rows) / 1024
print(f"  {sys.argv[2]:<52} {secs:8.2f} s wall {cpu:8.2f} s cpu {peak:8.1f} MB")
PY
}
