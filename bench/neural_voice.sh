#!/usr/bin/env bash
# Neural voices: synthesis speed of the test voice (the small model the tests
# build) per second of audio, and the cost of our way through it -- sentence
# by sentence with word times, resampled to 44.1 kHz, as "speak-file" does --
# against calling the runtime directly on the same text in one call at the
# voice's own rate. The test model costs almost nothing to run, so a second
# round uses the same model made to work (256 matrix products per block of
# audio: about as much processor time per second of audio as a real voice),
# where the runtime's work dominates as it does for users.
# Usage: bench/neural_voice.sh BUILD_DIR (run.sh calls it).
set -euo pipefail

BUILD=${1:-build/bench}
REPEAT=${BENCH_REPEAT:-3}
source "$(dirname "$0")/common.sh"
DIRECT=$(cd "$BUILD" && pwd)/bin/bench_neural_direct
need python3 /usr/bin/time
[ -x "$DIRECT" ] || { echo "no $DIRECT: build the bench preset first" >&2; exit 1; }

# Debian's Python: it has python3-onnx.
/usr/bin/python3 "$HERE/../tests/speech/data/make_test_voice.py" "$WORK/en_US-bench-medium"
/usr/bin/python3 "$HERE/../tests/speech/data/make_test_voice.py" "$WORK/en_US-working-medium" --work 256
"$CLI" install-voice "$WORK/en_US-bench-medium" >/dev/null
"$CLI" install-voice "$WORK/en_US-working-medium" >/dev/null
python3 "$HERE/make_text.py" 5000 >"$WORK/text5k.txt"
python3 "$HERE/make_text.py" 1000 >"$WORK/text1k.txt"

# round LABEL VOICE_FOLDER VOICE_NAME TEXT
round() {
    for _ in $(seq "$REPEAT"); do
        run "$1.ours" "$CLI" speak-file "$4" --out "$WORK/$1.ours.wav" --voice "$3" \
            --quality "44kHz 16 Bit Mono" --words "$WORK/words.tsv"
        run "$1.direct" "$DIRECT" "$2" "$4" "$WORK/$1.direct.wav"
    done
}
round light "$WORK/en_US-bench-medium" "en_US bench (neural)" "$WORK/text5k.txt"
round working "$WORK/en_US-working-medium" "en_US working (neural)" "$WORK/text1k.txt"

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
for label, title in (("light", "test model, 5,000 words"), ("working", "working test model, 1,000 words")):
    ours, direct = medians(f"{label}.ours"), medians(f"{label}.direct")
    audio = seconds(f"{label}.direct.wav")
    print(f"{title}: {audio:.0f} s of audio")
    print(f"  {'quillomat-cli speak-file (sentences, words, 44.1 kHz)':<58} {ours[0]:6.2f} s wall {ours[1]:6.2f} s cpu {ours[2]:7.1f} MB")
    print(f"  {'runtime called directly (one call, 22.05 kHz)':<58} {direct[0]:6.2f} s wall {direct[1]:6.2f} s cpu {direct[2]:7.1f} MB")
    print(f"  {'processor seconds per second of audio, ours / direct':<58} {ours[1] / audio:.4f} / {direct[1] / audio:.4f}")
    print(f"  {'ours / direct (goal <= 1.10)':<58} {ours[0] / direct[0]:6.2f} x wall {ours[1] / direct[1]:5.2f} x cpu")
    print(f"  {'audio length, ours / direct':<58} {seconds(f'{label}.ours.wav') / audio:6.3f}")
PY
