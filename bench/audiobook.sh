#!/usr/bin/env bash
# The audiobook file, side by side with the plain tools in one run, on a book of
# six chapters of 48 kHz stereo speech (make_book.sh, WORDS words a chapter;
# the default gives about 24 minutes):
#   - ffmpeg by hand encoding the whole book as one stream (the WAVs through
#     its concat demuxer, AAC 96 kb/s) against export-audiobook with no cached
#     encodings (the first export), with one chapter's text changed (it renders
#     and encodes that chapter), with one chapter's encoding removed (it encodes
#     that chapter: the encoding speed) and with nothing changed (the join);
#   - render --changed-only with nothing changed, and with one chapter changed,
#     against a full render.
# Usage: bench/audiobook.sh BUILD_DIR [WORDS]   (run.sh calls it)
set -euo pipefail

BUILD=${1:-build/bench}
WORDS=${2:-700}
REPEAT=${BENCH_REPEAT:-3}
source "$(dirname "$0")/common.sh"
need ffmpeg ffprobe python3 /usr/bin/time

bash "$HERE/make_book.sh" "$CLI" "$WORDS" 6 >/dev/null
# The chapters speak in 48 kHz stereo (the quality duplicates the voice's one channel).
sed -i 's#<ch_voice_quality>[^<]*</ch_voice_quality>#<ch_voice_quality>48kHz 16 Bit Stereo</ch_voice_quality>#' \
    "$XDG_DATA_HOME/Quillomat/quill.dat"
run full "$CLI" render 0 --jobs 2
mapfile -t AUDIO < <("$CLI" list | awk -F'\t' '$1 == "C" { print $14 }')
mapfile -t TEXTS < <("$CLI" list | awk -F'\t' '$1 == "C" { print $12 }')
for audio in "${AUDIO[@]}"; do
    printf "file '%s'\n" "${audio//\'/\'\\\'\'}"
done >"$WORK/wavs.ffconcat"
SECONDS_OF_AUDIO=$(python3 - "${AUDIO[@]}" <<'PY'
import subprocess, sys
total = 0.0
for path in sys.argv[1:]:
    total += float(subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path],
                                  capture_output=True, text=True, check=True).stdout)
print(total)
PY
)
CHAPTER_SECONDS=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "${AUDIO[2]}")

for round in $(seq "$REPEAT"); do
    run hand ffmpeg -nostdin -loglevel error -y -f concat -safe 0 -i "$WORK/wavs.ffconcat" -c:a aac -b:a 96k \
        -f ipod "$WORK/hand.m4b"
    for audio in "${AUDIO[@]}"; do rm -f "$audio.m4a"; done
    run first "$CLI" export-audiobook 0 --out "$WORK/ours.m4b"
    echo "One more sentence, round $round." >>"${TEXTS[3]}"
    run onechanged "$CLI" export-audiobook 0 --out "$WORK/ours.m4b"
    rm -f "${AUDIO[2]}.m4a"
    run onecache "$CLI" export-audiobook 0 --out "$WORK/ours.m4b"
    run nothing "$CLI" export-audiobook 0 --out "$WORK/ours.m4b"
    run unchanged "$CLI" render 0 --changed-only
    echo "One more sentence." >>"${TEXTS[5]}"
    run renderone "$CLI" render 0 --changed-only
    run full "$CLI" render 0 --jobs 2
done

python3 - "$WORK" "$SECONDS_OF_AUDIO" "$CHAPTER_SECONDS" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'PY'
import json, os, statistics, subprocess, sys
work, audio, chapter, cores, load = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4], sys.argv[5]
def medians(label):
    rows = [l.split() for l in open(os.path.join(work, label)) if l.strip()]
    return (statistics.median(float(r[0]) for r in rows),
            statistics.median(float(r[2]) + float(r[3]) for r in rows),
            max(int(r[1]) for r in rows) / 1024)
def probe(name):
    return json.loads(subprocess.run(["ffprobe", "-v", "error", "-show_format", "-show_streams", "-show_chapters",
                                      "-of", "json", os.path.join(work, name)], capture_output=True, text=True).stdout)
ours = probe("ours.m4b")
stream = ours["streams"][0]
print(f"Audiobook: 6 chapters, {audio / 60:.1f} min of 48 kHz stereo speech, {cores} cores, load {load}; "
      f"ours: {len(ours['chapters'])} chapter marks, {stream['channels']} channel(s), "
      f"{int(stream['bit_rate']) // 1000} kb/s")
rows = [("hand", "ffmpeg by hand: one stream, AAC 96 kb/s"),
        ("first", "export-audiobook, first (every chapter encoded)"),
        ("onechanged", "export-audiobook, one chapter's text changed"),
        ("onecache", "export-audiobook, one chapter's encoding removed"),
        ("nothing", "export-audiobook, nothing changed"),
        ("full", "render --jobs 2 (every chapter)"),
        ("unchanged", "render --changed-only, nothing changed"),
        ("renderone", "render --changed-only, one chapter changed")]
m = {label: medians(label) for label, _ in rows}
for label, title in rows:
    wall, cpu, peak = m[label]
    print(f"  {title:<52} {wall:7.2f} s wall {cpu:7.2f} s cpu {peak:7.1f} MB")
hand = m["hand"][0]
print(f"  {'first export / by hand (goal <= 0.5)':<52} {m['first'][0] / hand:7.3f} x wall")
print(f"  {'one chapter changed / by hand (goal <= 0.2)':<52} {m['onechanged'][0] / hand:7.3f} x wall")
print(f"  {'by hand: encoding speed':<52} {audio / hand:7.1f} x real time")
encode = max(1e-3, m["onecache"][0] - m["nothing"][0])
print(f"  {'ours: one chapter encoded (its time above the join)':<52} {chapter / encode:7.1f} x real time")
print(f"  {'first export: whole book':<52} {audio / m['first'][0]:7.1f} x real time")
print(f"  {'changed-only, nothing changed / full (goal < 0.05)':<52} {m['unchanged'][0] / m['full'][0]:7.3f} x wall")
print(f"  {'changed-only, one changed / full':<52} {m['renderone'][0] / m['full'][0]:7.3f} x wall")
PY
