#!/usr/bin/env bash
# Importing the same book in every format, each beside pandoc turning the same
# file into plain text in the same run (MOBI and AZW3, which pandoc cannot
# read, beside calibre's ebook-convert to text). The book: make_epub.py's EPUB
# of about 1 MB of text in 40 chapters with note references, converted by
# pandoc (DOCX, ODT, FB2, Markdown) and, when calibre is there, ebook-convert
# (MOBI, AZW3). Usage: bench/book_formats.sh BUILD_DIR (run.sh calls it).
# Prints median wall and processor seconds and peak memory.
set -euo pipefail

BUILD=${1:-build/bench}
REPEAT=${BENCH_REPEAT:-5}
source "$(dirname "$0")/common.sh"
need pandoc python3 /usr/bin/time

python3 "$HERE/make_epub.py" "$WORK/book.epub" 1000000 40
for format in docx odt fb2; do
    pandoc "$WORK/book.epub" -o "$WORK/book.$format"
done
pandoc "$WORK/book.epub" -s -t gfm -o "$WORK/book.md"
formats=(epub docx odt fb2 md)
if command -v ebook-convert >/dev/null; then
    for format in mobi azw3; do
        ebook-convert "$WORK/book.epub" "$WORK/book.$format" >/dev/null 2>&1
        formats+=("$format")
    done
else
    echo "(calibre's ebook-convert is missing: MOBI and AZW3 are left out)"
fi

BOOKS="$XDG_DATA_HOME/Quillomat/AudioBooks"
for format in "${formats[@]}"; do
    for _ in $(seq "$REPEAT"); do
        rm -rf "$BOOKS" "$WORK/quill.dat"
        run "ours-$format" "$CLI" import-book "$WORK/book.$format" --library "$WORK/quill.dat" --conf "$WORK/quill.cnf"
        case $format in
        mobi | azw3) run "tool-$format" ebook-convert "$WORK/book.$format" "$WORK/plain-$format.txt" ;;
        *) run "tool-$format" pandoc "$WORK/book.$format" -t plain -o "$WORK/plain-$format.txt" ;;
        esac
    done
done

echo "Book formats: the same book of $(wc -w <"$WORK/plain-epub.txt") words in each format"
for format in "${formats[@]}"; do
    size=$(du -k "$WORK/book.$format" | cut -f1)
    report "ours-$format" "${format^^} (${size} kB): quillomat-cli import-book"
    case $format in
    mobi | azw3) report "tool-$format" "${format^^}: ebook-convert to text (calibre)" ;;
    *) report "tool-$format" "${format^^}: pandoc -t plain" ;;
    esac
done
