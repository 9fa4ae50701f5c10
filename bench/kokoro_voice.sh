#!/usr/bin/env bash
# Kokoro voices: a speaker of a Kokoro model spoken our way -- sentence by
# sentence with word times, resampled to 44.1 kHz, as "speak-file" does --
# against the runtime's own C interface called directly by a small program
# of no code of ours (bench_kokoro_direct: the whole text in one call at the
# model's own rate), on the same text with the same model and speaker. No
# real Kokoro model can be downloaded here: the model is the tests' synthetic
# one of Kokoro's inputs and outputs, scaled up (each block of audio through
# 4,096 matrix products of 256 x 256, about a real voice's processor time per
# second of audio) so that the runtime's work dominates, as it does for users.
# Usage: bench/kokoro_voice.sh BUILD_DIR (run.sh calls it).
set -euo pipefail

BUILD=${1:-build/bench}
REPEAT=${BENCH_REPEAT:-3}
source "$(dirname "$0")/common.sh"
DIRECT=$(cd "$BUILD" && pwd)/bin/bench_kokoro_direct
need python3 /usr/bin/time
[ -x "$DIRECT" ] || { echo "no $DIRECT: build the bench preset first" >&2; exit 1; }

# Debian's Python: it has python3-onnx.
/usr/bin/python3 "$HERE/../tests/speech/data/make_kokoro_voice.py" "$WORK/kokoro-working" --work 4096
"$CLI" install-voice "$WORK/kokoro-working" >/dev/null
python3 "$HERE/make_text.py" 1000 >"$WORK/text1k.txt"

for _ in $(seq "$REPEAT"); do
    run ours "$CLI" speak-file "$WORK/text1k.txt" --out "$WORK/ours.wav" --voice "bm_george (kokoro working, neural)" \
        --quality "44kHz 16 Bit Mono" --words "$WORK/words.tsv"
    run direct "$DIRECT" "$WORK/kokoro-working" "$WORK/text1k.txt" "$WORK/direct.wav" 1
done

python3 - "$WORK" <<'PY'
import statistics, sys, wave
work = sys.argv[1]
def medians(label):
    rows = [l.split() for l in open(f"{work}/{label}") if l.strip()]
    return (statistics.median(float(r[0]) for r in rows),
            statistics.median(float(r[2]) + float(r[3]) for r in rows),
            max(int(r[1]) for r in rows) / 1024)
def seconds(name):
    with wave.open(f"{work}/{name}") as w:
        return w.getnframes() / w.getframerate()
ours, direct = medians("ours"), medians("direct")
audio = seconds("direct.wav")
words = sum(1 for line in open(f"{work}/words.tsv") if line.strip())
print(f"synthetic Kokoro model scaled up, speaker bm_george, 1,000 words: {audio:.0f} s of audio, {words} word times")
print(f"  {'quillomat-cli speak-file (sentences, words, 44.1 kHz)':<58} {ours[0]:6.2f} s wall {ours[1]:6.2f} s cpu {ours[2]:7.1f} MB")
print(f"  {'runtime C API called directly (one call, 24 kHz)':<58} {direct[0]:6.2f} s wall {direct[1]:6.2f} s cpu {direct[2]:7.1f} MB")
print(f"  {'ours / direct (goal <= 1.10)':<58} {ours[0] / direct[0]:6.2f} x wall {ours[1] / direct[1]:5.2f} x cpu")
print(f"  {'audio length, ours / direct':<58} {seconds('ours.wav') / audio:6.3f}")
PY
