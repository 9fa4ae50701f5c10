#!/usr/bin/env bash
# What 1,000 pronunciation rules cost a render: the same 200,000-word text
# rendered by `quillomat-cli speak-file` without rules and with them
# (--lexicon), beside the plain tool `espeak-ng -w` on the same text, in one
# run. Usage: bench/pronunciation.sh BUILD_DIR [WORDS]   (run.sh calls it).
# BENCH_REPEAT sets the repetitions (default 1: each render takes minutes).
set -euo pipefail

BUILD=${1:-build/bench}
WORDS=${2:-200000}
REPEAT=${BENCH_REPEAT:-1}
source "$(dirname "$0")/common.sh"
need espeak-ng python3 /usr/bin/time

python3 "$HERE/make_text.py" "$WORDS" >"$WORK/text.txt"
# 1,000 rules as a long personal list looks: a rule for each word the text
# uses (so every word of the text is replaced: the worst case), numbers and
# units by regular expression, and names that this text never contains. The
# replacements say the same words, so both renders speak the same audio and
# the difference is what the rules cost.
python3 - "$WORK/rules.tsv" <<'PY'
import sys
words = ("the quick brown fox jumps over a lazy dog while seven wizards quietly judge boxing matches "
         "under pale moonlight near old rivers and she remembered every letter her grandmother wrote "
         "about winter mornings in the valley when bread was warm and the church bells rang twice").split()
rules = []
for w in sorted(set(words)):
    rules.append(f"{w}\t{w}\tword")
for i in range(40):
    rules.append(f"(\\d+) ?unit{i}\\b\t\\1 units {i}\tregex")
i = 0
while len(rules) < 1000:
    rules.append(f"Name{i}son\tName {i} son\t{'word-case' if i % 5 == 0 else 'word'}")
    i += 1
open(sys.argv[1], "w").write("# generated\n" + "\n".join(rules) + "\n")
PY

QUALITY="24kHz 16 Bit Mono"
for _ in $(seq "$REPEAT"); do
    run plain "$CLI" speak-file "$WORK/text.txt" --out "$WORK/plain.wav" --quality "$QUALITY"
    run rules "$CLI" speak-file "$WORK/text.txt" --out "$WORK/rules.wav" --quality "$QUALITY" --lexicon "$WORK/rules.tsv"
    run espeak espeak-ng -w "$WORK/espeak.wav" -f "$WORK/text.txt"
    rm -f "$WORK"/*.wav
done

echo "Pronunciation rules: $WORDS words, 1000 rules, 24 kHz mono"
report plain "quillomat-cli speak-file, no rules"
report rules "quillomat-cli speak-file --lexicon (1000 rules)"
report espeak "espeak-ng -w (plain tool, 22 kHz)"
python3 - "$WORK" <<'PY'
import statistics, sys
def median(label, pick):
    return statistics.median(pick(l.split()) for l in open(f"{sys.argv[1]}/{label}") if l.strip())
for title, pick in [("wall", lambda r: float(r[0])), ("cpu", lambda r: float(r[2]) + float(r[3]))]:
    print(f"  rules add {100 * (median('rules', pick) / median('plain', pick) - 1):+.1f} % {title}")
PY
