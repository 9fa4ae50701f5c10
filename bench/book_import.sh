#!/usr/bin/env bash
# Importing an EPUB of about 1 MB of text, side by side with plain tools in one
# run: `unzip -p` (inflating the archive) and `unzip -p | sed` (inflating and
# stripping the markup, no more). Usage: bench/book_import.sh BUILD_DIR
# (run.sh calls it). Prints median wall and processor seconds and peak memory.
set -euo pipefail

BUILD=${1:-build/bench}
REPEAT=${BENCH_REPEAT:-5}
source "$(dirname "$0")/common.sh"
need unzip sed python3 /usr/bin/time

python3 "$HERE/make_epub.py" "$WORK/book.epub" 1000000 40
BOOKS="$XDG_DATA_HOME/Quillomat/AudioBooks"

for _ in $(seq "$REPEAT"); do
    rm -rf "$BOOKS" "$WORK/quill.dat"
    run ours "$CLI" import-book "$WORK/book.epub" --library "$WORK/quill.dat" --conf "$WORK/quill.cnf"
    run unzip unzip -p "$WORK/book.epub"
    run strip bash -c "unzip -p '$WORK/book.epub' 'OEBPS/chapter*' | sed -e 's/<[^>]*>//g' >'$WORK/plain.txt'"
done

python3 - "$WORK" "$BOOKS" <<'PY'
import os, statistics, sys
work, books = sys.argv[1], sys.argv[2]
text = sum(os.path.getsize(os.path.join(books, f)) for f in os.listdir(books))
print(f"Book import: EPUB of {os.path.getsize(os.path.join(work, 'book.epub')) / 1e6:.2f} MB, "
      f"{text / 1e6:.2f} MB of chapter text in {len(os.listdir(books))} files")
def medians(label):
    rows = [l.split() for l in open(os.path.join(work, label)) if l.strip()]
    return (statistics.median(float(r[0]) for r in rows),
            statistics.median(float(r[2]) + float(r[3]) for r in rows),
            max(int(r[1]) for r in rows) / 1024)
rows = [("ours", "quillomat-cli import-book (parse, write texts, library)"),
        ("unzip", "unzip -p (inflate only)"),
        ("strip", "unzip -p | sed 's/<[^>]*>//g' (inflate, strip tags)")]
for label, title in rows:
    wall, cpu, peak = medians(label)
    print(f"  {title:<58} {wall:6.3f} s wall {cpu:6.3f} s cpu {peak:7.1f} MB")
PY
