#!/usr/bin/env bash
# The read-along book, side by side with the audiobook of the same book in one
# run: a book of 12 chapters (WORDS words each) whose audio and AAC encodings
# are up to date, exported by export-audiobook (the join) and by export-epub
# (sentence and word highlighting); and the EPUB's peak memory for 12 chapters
# against a book of 3, which must stay flat.
# Usage: bench/readalong.sh BUILD_DIR [WORDS]   (run.sh calls it)
set -euo pipefail

BUILD=${1:-build/bench}
WORDS=${2:-400}
REPEAT=${BENCH_REPEAT:-3}
source "$(dirname "$0")/common.sh"
need ffmpeg ffprobe python3 /usr/bin/time

bash "$HERE/make_book.sh" "$CLI" "$WORDS" 12 >/dev/null
# A second book of 3 chapters with the first three texts.
"$CLI" new-book >/dev/null
for _ in 1 2 3; do "$CLI" new-chapter 1 >/dev/null; done
mapfile -t TEXTS < <("$CLI" list | awk -F'\t' '$1 == "C" { print $12 }')
for i in 0 1 2; do cp "${TEXTS[$i]}" "${TEXTS[$((12 + i))]}"; done
"$CLI" render 0 --jobs 2 >/dev/null 2>&1
"$CLI" render 1 --jobs 2 >/dev/null 2>&1
# The encodings are made once, as after any earlier export.
"$CLI" export-audiobook 0 --out "$WORK/warm.m4b" >/dev/null 2>&1
"$CLI" export-audiobook 1 --out "$WORK/warm.m4b" >/dev/null 2>&1
mapfile -t AUDIO < <("$CLI" list | awk -F'\t' '$1 == "C" && $2 == 0 { print $14 }')
SECONDS_OF_AUDIO=$(python3 - "${AUDIO[@]}" <<'PY'
import subprocess, sys
print(sum(float(subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", p],
                               capture_output=True, text=True, check=True).stdout) for p in sys.argv[1:]))
PY
)

for _ in $(seq "$REPEAT"); do
    run audiobook "$CLI" export-audiobook 0 --out "$WORK/book.m4b"
    run sentence "$CLI" export-epub 0 --out "$WORK/book.epub"
    run word "$CLI" export-epub 0 --out "$WORK/word.epub" --sync word
    run small "$CLI" export-epub 1 --out "$WORK/small.epub"
done

python3 - "$WORK" "$SECONDS_OF_AUDIO" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'PY'
import os, statistics, sys
work, audio, cores, load = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
def medians(label):
    rows = [l.split() for l in open(os.path.join(work, label)) if l.strip()]
    return (statistics.median(float(r[0]) for r in rows),
            statistics.median(float(r[2]) + float(r[3]) for r in rows),
            max(int(r[1]) for r in rows) / 1024)
size = os.path.getsize(os.path.join(work, "book.epub")) / 1e6
print(f"Read-along book: 12 chapters, {audio / 60:.1f} min of speech, audio and encodings up to date, "
      f"{cores} cores, load {load}; EPUB {size:.1f} MB")
rows = [("audiobook", "export-audiobook (the join)"),
        ("sentence", "export-epub, sentence highlighting"),
        ("word", "export-epub --sync word"),
        ("small", "export-epub of a 3-chapter book")]
m = {label: medians(label) for label, _ in rows}
for label, title in rows:
    wall, cpu, peak = m[label]
    print(f"  {title:<52} {wall:7.2f} s wall {cpu:7.2f} s cpu {peak:7.1f} MB")
print(f"  {'export-epub / export-audiobook (goal <= 1.2)':<52} {m['sentence'][0] / m['audiobook'][0]:7.3f} x wall")
print(f"  {'export-epub --sync word / export-audiobook':<52} {m['word'][0] / m['audiobook'][0]:7.3f} x wall")
print(f"  {'peak memory, 12 chapters / 3 chapters (flat: ~1)':<52} {m['sentence'][2] / m['small'][2]:7.3f} x")
PY
