#!/usr/bin/env bash
# Speed and memory of Quillomat's audio rendering and library data file, side
# by side with the plain tools in one run. Usage: bench/run.sh BUILD_DIR   (as `make bench` calls it)
# Prints one line per measurement: wall seconds, processor seconds (user +
# system) and peak resident memory.
set -euo pipefail

BUILD=${1:-build/bench}
source "$(dirname "$0")/common.sh"

VOICE_NAME="English (America)"
VOICE_FILE="gmw/en-US"
REPEAT=${BENCH_REPEAT:-3}

need espeak-ng sox lame /usr/bin/time
[ -x "$CLI" ] || { echo "no $CLI: build first (cmake --preset bench && cmake --build --preset bench)" >&2; exit 1; }

# Tools one after the other (LABEL.a, LABEL.b, ...) count as one run: times
# add, memory is the largest.
pair() {
    local label=$1
    python3 - "$WORK/$label".? >>"$WORK/$label" <<'PY'
import sys
rows = [open(path).read().split() for path in sys.argv[1:]]
print(sum(float(r[0]) for r in rows), max(int(r[1]) for r in rows),
      sum(float(r[2]) for r in rows), sum(float(r[3]) for r in rows))
PY
    rm -f "$WORK/$label".?
}

ratio() {
    python3 - "$WORK/$1" "$WORK/$2" "$3" <<'PY'
import statistics, sys
def medians(path):
    rows = [l.split() for l in open(path) if l.strip()]
    return (statistics.median(float(r[0]) for r in rows),
            statistics.median(float(r[2]) + float(r[3]) for r in rows))
ours, theirs = medians(sys.argv[1]), medians(sys.argv[2])
print(f"  {sys.argv[3]:<52} {ours[0] / theirs[0]:8.2f} x wall {ours[1] / theirs[1]:6.2f} x cpu")
PY
}

python3 "$HERE/make_text.py" 20000 >"$WORK/w20k.txt"
python3 "$HERE/make_text.py" 10000 >"$WORK/w10k.txt"
python3 "$HERE/make_text.py" 200000 >"$WORK/w200k.txt"

echo "Quillomat benchmarks ($(nproc) cores, $REPEAT runs each, median time, peak memory)"

echo "1. 20,000 words to \"24kHz 16 Bit Mono\" WAV"
for _ in $(seq "$REPEAT"); do
    run ours20k "$CLI" speak-file "$WORK/w20k.txt" --out "$WORK/ours.wav" --voice "$VOICE_NAME" --quality "24kHz 16 Bit Mono"
    run tools20k.a espeak-ng -v "$VOICE_FILE" -f "$WORK/w20k.txt" -w "$WORK/raw.wav"
    run tools20k.b sox "$WORK/raw.wav" -r 24000 "$WORK/tools.wav"
    pair tools20k
done
report ours20k "quillomat-cli speak-file"
report tools20k "espeak-ng -w, then sox -r 24000"
ratio ours20k tools20k "quillomat / tools (goal <= 1.00)"

echo "2. Peak memory as the text grows (streaming)"
run ours20kmem "$CLI" speak-file "$WORK/w20k.txt" --out "$WORK/ours.wav" --quality "24kHz 16 Bit Mono"
report ours20kmem "speak-file, 20,000 words"
run ours200k "$CLI" speak-file "$WORK/w200k.txt" --out "$WORK/ours.wav" --quality "24kHz 16 Bit Mono"
report ours200k "speak-file, 200,000 words (goal < 100 MB)"
rm -f "$WORK/ours.wav"

echo "3. MP3 of a 10,000-word chapter"
for _ in $(seq "$REPEAT"); do
    run oursmp3 "$CLI" speak-file "$WORK/w10k.txt" --out "$WORK/ours.mp3" --voice "$VOICE_NAME" --quality "24kHz 16 Bit Mono"
    # The same 24 kHz audio on both sides, so lame encodes as many samples.
    run toolsmp3.a espeak-ng -v "$VOICE_FILE" -f "$WORK/w10k.txt" -w "$WORK/raw.wav"
    run toolsmp3.b sox "$WORK/raw.wav" -r 24000 "$WORK/tools.wav"
    run toolsmp3.c lame -h "$WORK/tools.wav" "$WORK/tools.mp3"
    pair toolsmp3
    # espeak-ng's own 22.05 kHz straight to lame, for reference.
    run rawmp3.a espeak-ng -v "$VOICE_FILE" -f "$WORK/w10k.txt" -w "$WORK/raw.wav"
    run rawmp3.b lame -h "$WORK/raw.wav" "$WORK/tools.mp3"
    pair rawmp3
done
report oursmp3 "quillomat-cli speak-file --out x.mp3 (24 kHz)"
report toolsmp3 "espeak-ng -w, sox -r 24000, lame -h"
report rawmp3 "espeak-ng -w (22.05 kHz), lame -h (reference)"
ratio oursmp3 toolsmp3 "quillomat / tools (goal <= 1.05)"

if "$CLI" --help 2>/dev/null | grep -q ' render '; then
    echo "4. render of a 12-chapter book"
    bash "$HERE/make_book.sh" "$CLI" >/dev/null
    for jobs in 1 2; do
        for _ in $(seq "$REPEAT"); do
            run "render$jobs" "$CLI" render 0 --jobs "$jobs"
        done
        report "render$jobs" "render --jobs $jobs"
    done
    ratio render1 render2 "speed-up of --jobs 2 over --jobs 1 (goal >= 1.7)"
fi

if [ -x "$BUILD/bin/bench_speech" ]; then
    echo "5. Micro-benchmarks"
    "$BUILD/bin/bench_speech" --benchmark_min_time=0.2 2>/dev/null | sed -n '/^BM_/p' | sed 's/^/  /'
fi

if [ -x "$BUILD/bin/bench_library_file" ]; then
    echo "6. The library data file (each read in a fresh process)"
    "$BUILD/bin/bench_library_file" | sed 's/^/  /'
fi

echo "6b. Large libraries: 20,000 to 250,000 chapters, beside cat and cp"
bash "$HERE/large_library.sh" "$BUILD" | sed 's/^/  /'

if [ -x "$BUILD/bin/bench_main_window" ]; then
    echo "7. The main window over 1,000 books x 20 chapters (offscreen; processor time)"
    "$BUILD/bin/bench_main_window" 2>/dev/null | sed 's/^/  /'
fi
echo "8. Book import"
bash "$HERE/book_import.sh" "$BUILD" | sed 's/^/  /'
bash "$HERE/html_page_import.sh" "$BUILD" | sed 's/^/  /'
bash "$HERE/book_formats.sh" "$BUILD" | sed 's/^/  /'
bash "$HERE/pdf_import.sh" "$BUILD" | sed 's/^/  /'
echo "9. Pronunciation rules (1,000 rules over 200,000 words; takes minutes)"
bash "$HERE/pronunciation.sh" "$BUILD" | sed 's/^/  /'
echo "10. Audiobook export and renders of what changed"
bash "$HERE/audiobook.sh" "$BUILD" | sed 's/^/  /'
echo "11. Neural voices"
bash "$HERE/neural_voice.sh" "$BUILD" | sed 's/^/  /'
echo "11b. Kokoro voices: a speaker through our engine against the runtime's C interface alone"
bash "$HERE/kokoro_voice.sh" "$BUILD" | sed 's/^/  /'
echo "12. Three renders of one book at once into one folder, locks taken late on purpose"
bash "$HERE/render_race.sh" "$BUILD" | sed 's/^/  /'
echo "13. Rendering on many machines: plan, GNU parallel over the tasks, collect, against render --jobs 2"
bash "$HERE/farm.sh" "$BUILD" | sed 's/^/  /'
echo "14. Read-along book (EPUB) against the audiobook of the same book"
bash "$HERE/readalong.sh" "$BUILD" | sed 's/^/  /'
echo "15. Voice download from the catalogue against curl, on the loopback"
bash "$HERE/voice_download.sh" "$BUILD" | sed 's/^/  /'
