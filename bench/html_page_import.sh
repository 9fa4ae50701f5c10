#!/usr/bin/env bash
# Importing one large HTML page (HTML_MB, default 300 MB, a tenth of it text:
# TEXT_SHARE) as a book, side by
# side with plain tools in one run: `cat` (reading the file) and
# `xmllint --html --noout` (libxml2 parsing it into a tree, no more).
# Usage: bench/html_page_import.sh BUILD_DIR (run.sh calls it). Prints median
# wall and processor seconds, peak memory and peak memory per input byte.
set -euo pipefail

BUILD=${1:-build/bench}
REPEAT=${BENCH_REPEAT:-3}
HTML_MB=${HTML_MB:-300}
TEXT_SHARE=${TEXT_SHARE:-0.1}
source "$(dirname "$0")/common.sh"
need xmllint cat python3 /usr/bin/time

python3 "$HERE/make_html_page.py" "$WORK/page.html" "$HTML_MB" "$TEXT_SHARE"
BOOKS="$XDG_DATA_HOME/Quillomat/AudioBooks"

for _ in $(seq "$REPEAT"); do
    rm -rf "$BOOKS" "$WORK/quill.dat"
    run ours "$CLI" import-book "$WORK/page.html" --library "$WORK/quill.dat" --conf "$WORK/quill.cnf"
    run cat cat "$WORK/page.html"
    run xmllint xmllint --html --noout --huge "$WORK/page.html"
done

python3 - "$WORK" <<'PY'
import os, statistics, sys
work = sys.argv[1]
size = os.path.getsize(os.path.join(work, "page.html"))
print(f"HTML page import: {size / 1e6:.1f} MB page")
def medians(label):
    rows = [l.split() for l in open(os.path.join(work, label)) if l.strip()]
    return (statistics.median(float(r[0]) for r in rows),
            statistics.median(float(r[2]) + float(r[3]) for r in rows),
            max(int(r[1]) for r in rows) * 1024)
rows = [("ours", "quillomat-cli import-book (parse, write texts, library)"),
        ("cat", "cat (read only)"),
        ("xmllint", "xmllint --html --noout (parse into a tree)")]
for label, title in rows:
    wall, cpu, peak = medians(label)
    print(f"  {title:<58} {wall:6.2f} s wall {cpu:6.2f} s cpu {peak / 1e6:7.1f} MB "
          f"({peak / size:4.2f} x the page)")
PY
