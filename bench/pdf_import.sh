#!/usr/bin/env bash
# Importing a PDF book of about 350 pages, side by side in one run with
# `pdftotext` on the same file. The book is made here with pdflatex from the
# public-domain text the tests hold (Alice's Adventures in Wonderland, set
# several times over as one long book): running heads, page numbers, an
# outline, hyphenation. Usage: bench/pdf_import.sh BUILD_DIR (run.sh calls it).
# Prints median wall and processor seconds and peak memory, and the machine's
# load before and after: a busy machine slows all three, the threaded reading
# most. Target: ours at most twice pdftotext's time. The pages are read on
# several threads (a poppler document each), so the wall time gains from free
# processor cores that pdftotext leaves idle. Most of the reading is poppler
# laying out each page's text once, as pdftotext does; the rest is the layout
# rules (running heads, notes, paragraphs, chapters) on one thread, then
# writing the chapter files and the library.
set -euo pipefail

BUILD=${1:-build/bench}
REPEAT=${BENCH_REPEAT:-5}
source "$(dirname "$0")/common.sh"
need pandoc pdflatex pdftotext pdfinfo python3 /usr/bin/time

pandoc -f html -t plain --wrap=none "$HERE/../tests/bookimport/data/pg11-images.html" -o "$WORK/alice.txt"
python3 - "$WORK/alice.txt" "$WORK/book.tex" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
start = text.index("\nCHAPTER I. Down the Rabbit-Hole\n", text.index("CHAPTER XII.") + 1)
end = text.find("*** END OF")
parts = re.split(r"\n(CHAPTER [IVX]+\. .*)\n", text[start:end if end > 0 else len(text)])
def tex(s):
    for a, b in (("\\", ""), ("&", "\\&"), ("%", "\\%"), ("$", "\\$"), ("#", "\\#"), ("_", "\\_"),
                 ("{", ""), ("}", ""), ("~", ""), ("^", ""),
                 ("“", "``"), ("”", "''"), ("‘", "`"), ("’", "'"), ("—", "---")):
        s = s.replace(a, b)
    return s
out = [r"""\documentclass[11pt,twoside]{book}
\usepackage[a5paper,margin=1.8cm]{geometry}
\usepackage{fancyhdr}
\usepackage{hyperref}
\hypersetup{pdftitle={Alice's Adventures in Wonderland, Four Times},pdfauthor={Lewis Carroll}}
\pagestyle{fancy}\fancyhf{}
\fancyhead[LE]{\small\thepage\quad Alice's Adventures in Wonderland}
\fancyhead[RO]{\small\leftmark\quad\thepage}
\begin{document}"""]
for volume in range(1, 5):
    out.append(r"\part{Volume %d}" % volume)
    for i in range(1, len(parts), 2):
        out.append(r"\chapter{%s}" % tex(parts[i]))
        out.extend(tex(p.strip()) + "\n" for p in parts[i + 1].split("\n") if p.strip() and not p.startswith("["))
out.append(r"\end{document}")
open(sys.argv[2], "w").write("\n".join(out))
PY
(cd "$WORK" && pdflatex -interaction=batchmode book.tex >/dev/null && pdflatex -interaction=batchmode book.tex >/dev/null)
[ -n "${PDF_BENCH_KEEP:-}" ] && cp "$WORK/book.pdf" "$PDF_BENCH_KEEP"
BOOKS="$XDG_DATA_HOME/Quillomat/AudioBooks"

READ=$(dirname "$CLI")/bench_book_read
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
for _ in $(seq "$REPEAT"); do
    rm -rf "$BOOKS" "$WORK/quill.dat"
    run ours "$CLI" import-book "$WORK/book.pdf" --library "$WORK/quill.dat" --conf "$WORK/quill.cnf"
    [ -x "$READ" ] && run reading "$READ" "$WORK/book.pdf"
    run pdftotext pdftotext "$WORK/book.pdf" "$WORK/plain.txt"
done

echo "PDF import: $(pdfinfo "$WORK/book.pdf" | awk '/^Pages:/ {print $2}') pages, $(($(stat -c %s "$WORK/book.pdf") / 1024)) KB;" \
    "$(ls "$BOOKS" | wc -l) chapters, $(cat "$BOOKS"/* | wc -w) words (pdftotext: $(wc -w <"$WORK/plain.txt"))"
report ours "quillomat-cli import-book (read, lay out, write, library)"
# The reading alone (bench_book_read: no chapter files, no library, which
# import-book writes and syncs to disk file by file).
[ -x "$READ" ] && report reading "  of which reading the PDF alone"
report pdftotext "pdftotext (text only)"
echo "  load average (1, 5, 15 min): $LOAD_BEFORE before, $(cut -d' ' -f1-3 /proc/loadavg) after, on $(nproc) cores"
