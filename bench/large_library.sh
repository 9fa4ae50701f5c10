#!/usr/bin/env bash
# Large libraries: reading and listing a library data file of 20,000, 100,000
# and 250,000 chapters (books of 50 chapters), a command that changes it
# (read, keep the day's backup, write), and the desktop program's start with
# it, beside cat and cp of the same file. Usage: bench/large_library.sh BUILD_DIR
# [CHAPTERS...]. Prints wall and processor seconds and peak memory, median of
# REPEAT runs (default 3).
set -euo pipefail

BUILD=${1:-build/bench}
shift || true
source "$(dirname "$0")/common.sh"
REPEAT=${BENCH_REPEAT:-3}
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(20000 100000 250000)

need /usr/bin/time python3
[ -x "$CLI" ] || { echo "no $CLI: build first" >&2; exit 1; }
START=$(cd "$BUILD" && pwd)/bin/bench_library_start

echo "Large libraries ($(nproc) cores, $REPEAT runs each, median time, peak memory)"
for chapters in "${SIZES[@]}"; do
    books=$((chapters / 50))
    lib="$WORK/lib$chapters"
    mkdir -p "$lib"
    python3 "$HERE/make_library.py" "$books" 50 >"$lib/quill.dat"
    size=$(du -m "$lib/quill.dat" | cut -f1)
    echo "$chapters chapters ($books books, $size MB)"
    for _ in $(seq "$REPEAT"); do
        run cat$chapters cat "$lib/quill.dat"
        run list$chapters "$CLI" list --library "$lib/quill.dat" --conf "$lib/quill.cnf"
        run cp$chapters cp "$lib/quill.dat" "$lib/copy.dat"
        # Each run a day's first command: it keeps a backup as it saves.
        rm -rf "$lib/backups"
        run change$chapters "$CLI" new-chapter 0 --library "$lib/quill.dat" --conf "$lib/quill.cnf"
        if [ -x "$START" ]; then
            "$START" "$lib/quill.dat" >>"$WORK/start$chapters" 2>/dev/null
        fi
    done
    report cat$chapters "cat (read the bytes)"
    report list$chapters "quillomat-cli list"
    report cp$chapters "cp (read and write the bytes)"
    report change$chapters "quillomat-cli new-chapter (backup + save)"
    if [ -s "$WORK/start$chapters" ]; then
        python3 - "$WORK/start$chapters" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
wall = statistics.median(float(r[0]) for r in rows) / 1000
cpu = statistics.median(float(r[1]) for r in rows) / 1000
peak = max(float(r[2]) for r in rows)
print(f"  {'desktop start (read, tree, pages; ' + rows[0][3] + ' chapters)':<52} {wall:8.2f} s wall {cpu:8.2f} s cpu {peak:8.1f} MB")
PY
    fi
    rm -rf "$lib"
done
