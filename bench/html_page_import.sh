#!/usr/bin/env bash
# Importing one large HTML page as a book, side by side with plain tools in one
# run: `cat` (reading the file) and `xmllint --html --noout` (libxml2 parsing
# it into a tree, no more).
# Usage: bench/html_page_import.sh BUILD_DIR (run.sh calls it). Prints median
# wall and processor seconds, peak memory and peak memory per input byte.
#   HTML_MB    page sizes in MB, one run each (default 300; e.g. "5 30 100 300")
#   PAGE       browser: a page as a browser saves it, a tenth of it text
#                       (TEXT_SHARE), the rest scripts, styles and pictures
#              text:    a text-heavy page, long paragraphs with little markup
#              book:    text with a chapter every 40 kB, a contents list and a note
#                       link in every paragraph (tens of thousands of links)
#   TIME_LIMIT seconds an import may take before it counts as failed (default 3600)
set -euo pipefail

BUILD=${1:-build/bench}
REPEAT=${BENCH_REPEAT:-3}
HTML_MB=${HTML_MB:-300}
PAGE=${PAGE:-browser}
TIME_LIMIT=${TIME_LIMIT:-3600}
source "$(dirname "$0")/common.sh"
need xmllint cat python3 timeout /usr/bin/time

CHAPTERS=twelve
case "$PAGE" in
browser) TEXT_SHARE=${TEXT_SHARE:-0.1} ;;
text) TEXT_SHARE=1 ;;
book) TEXT_SHARE=1 CHAPTERS=many ;;
*) echo "PAGE is browser, text or book" >&2; exit 1 ;;
esac
BOOKS="$XDG_DATA_HOME/Quillomat/AudioBooks"

for megabytes in $HTML_MB; do
    python3 "$HERE/make_html_page.py" "$WORK/page.html" "$megabytes" "$TEXT_SHARE" "$CHAPTERS"
    rm -f "$WORK/ours" "$WORK/cat" "$WORK/xmllint"
    for _ in $(seq "$REPEAT"); do
        rm -rf "$BOOKS" "$WORK/quill.dat"
        run ours timeout "$TIME_LIMIT" "$CLI" import-book "$WORK/page.html" --library "$WORK/quill.dat" \
            --conf "$WORK/quill.cnf" || { echo "  import of $megabytes MB failed or took over $TIME_LIMIT s"; break; }
        run cat cat "$WORK/page.html"
        run xmllint xmllint --html --noout --huge "$WORK/page.html"
    done

    python3 - "$WORK" "$PAGE" <<'PY'
import os, statistics, sys
work, shape = sys.argv[1], sys.argv[2]
size = os.path.getsize(os.path.join(work, "page.html"))
print(f"HTML page import: {size / 1e6:.1f} MB page ({shape})")
def medians(label):
    path = os.path.join(work, label)
    rows = [l.split() for l in open(path) if l.strip()] if os.path.exists(path) else []
    if not rows:
        return None
    return (statistics.median(float(r[0]) for r in rows),
            statistics.median(float(r[2]) + float(r[3]) for r in rows),
            max(int(r[1]) for r in rows) * 1024)
rows = [("ours", "quillomat-cli import-book (parse, write texts, library)"),
        ("cat", "cat (read only)"),
        ("xmllint", "xmllint --html --noout (parse into a tree)")]
for label, title in rows:
    found = medians(label)
    if found is None:
        print(f"  {title:<58} no result")
        continue
    wall, cpu, peak = found
    print(f"  {title:<58} {wall:6.2f} s wall {cpu:6.2f} s cpu {peak / 1e6:7.1f} MB "
          f"({peak / size:4.2f} x the page)")
PY
done
