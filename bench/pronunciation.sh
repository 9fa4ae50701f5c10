#!/usr/bin/env bash
# What 1,000 pronunciation rules cost a render: the same 200,000-word text
# rendered by `quillomat-cli speak-file` without rules and with them
# (--lexicon), beside the plain tool `espeak-ng -w` on the same text, in one
# run. Usage: bench/pronunciation.sh BUILD_DIR [WORDS]   (run.sh calls it).
# BENCH_REPEAT sets the repetitions (default 1: each render takes minutes).
set -euo pipefail

BUILD=${1:-build/bench}
WORDS=${2:-200000}
HERE=$(cd "$(dirname "$0")" && pwd)
CLI=$(cd "$BUILD" && pwd)/bin/quillomat-cli
REPEAT=${BENCH_REPEAT:-1}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
for tool in espeak-ng python3 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run scripts/setup.sh)" >&2; exit 1; }
done

python3 "$HERE/make_text.py" "$WORDS" >"$WORK/text.txt"
# 1,000 rules as a long personal list looks: a rule for each word the text
# uses (they match all the time), numbers and units by regular expression, and
# names that this text never contains.
python3 - "$WORK/rules.tsv" <<'PY'
import sys
words = ("the quick brown fox jumps over a lazy dog while seven wizards quietly judge boxing matches "
         "under pale moonlight near old rivers and she remembered every letter her grandmother wrote "
         "about winter mornings in the valley when bread was warm and the church bells rang twice").split()
rules = []
for w in sorted(set(words)):
    rules.append(f"{w}\t{w}{'s' if len(w) > 3 else ''}\tword")
for i in range(40):
    rules.append(f"(\\d+) ?unit{i}\\b\t\\1 units {i}\tregex")
i = 0
while len(rules) < 1000:
    rules.append(f"Name{i}son\tName {i} son\t{'word-case' if i % 5 == 0 else 'word'}")
    i += 1
open(sys.argv[1], "w").write("# generated\n" + "\n".join(rules) + "\n")
PY

run() {
    local label=$1
    shift
    /usr/bin/time -f "%e %M %U %S" -o "$WORK/time" "$@" >/dev/null 2>"$WORK/stderr" || {
        cat "$WORK/stderr" >&2
        return 1
    }
    cat "$WORK/time" >>"$WORK/$label"
    rm -f "$WORK"/*.wav
}

QUALITY="24kHz 16 Bit Mono"
for _ in $(seq "$REPEAT"); do
    run plain "$CLI" speak-file "$WORK/text.txt" --out "$WORK/plain.wav" --quality "$QUALITY"
    run rules "$CLI" speak-file "$WORK/text.txt" --out "$WORK/rules.wav" --quality "$QUALITY" --lexicon "$WORK/rules.tsv"
    run espeak espeak-ng -w "$WORK/espeak.wav" -f "$WORK/text.txt"
done

python3 - "$WORK" "$WORDS" <<'PY'
import os, statistics, sys
work, words = sys.argv[1], int(sys.argv[2])
def medians(label):
    rows = [l.split() for l in open(os.path.join(work, label)) if l.strip()]
    return (statistics.median(float(r[0]) for r in rows),
            statistics.median(float(r[2]) + float(r[3]) for r in rows),
            max(int(r[1]) for r in rows) / 1024)
print(f"Pronunciation rules: {words} words, 1000 rules, 24 kHz mono")
results = {}
for label, title in [("plain", "quillomat-cli speak-file, no rules"),
                     ("rules", "quillomat-cli speak-file --lexicon (1000 rules)"),
                     ("espeak", "espeak-ng -w (plain tool, 22 kHz)")]:
    results[label] = medians(label)
    wall, cpu, peak = results[label]
    print(f"  {title:<50} {wall:8.2f} s wall {cpu:8.2f} s cpu {peak:7.1f} MB")
print(f"  rules add {100 * (results['rules'][0] / results['plain'][0] - 1):+.1f} % wall, "
      f"{100 * (results['rules'][1] / results['plain'][1] - 1):+.1f} % cpu")
PY
