#!/usr/bin/env bash
# One audiobook file and renders of what changed, side by side with the plain
# tools in one run, on a 12-chapter book (make_book.sh, WORDS words a chapter):
#   - export-audiobook of the rendered book against the same ffmpeg join run by
#     hand on the same files (same filter graph, chapters file and encoder);
#   - render --changed-only with nothing changed, and with one chapter changed,
#     against a full render.
# Usage: bench/audiobook.sh BUILD_DIR [WORDS]   (run.sh calls it)
set -euo pipefail

BUILD=${1:-build/bench}
WORDS=${2:-400}
REPEAT=${BENCH_REPEAT:-3}
source "$(dirname "$0")/common.sh"
need ffmpeg ffprobe python3 /usr/bin/time

bash "$HERE/make_book.sh" "$CLI" "$WORDS" >/dev/null
run full "$CLI" render 0 --jobs 2
mapfile -t AUDIO < <("$CLI" list | awk -F'\t' '$1 == "C" { print $14 }')
mapfile -t TEXTS < <("$CLI" list | awk -F'\t' '$1 == "C" { print $12 }')

# The join by hand: the chapters file and filter graph the program makes.
python3 - "$WORK" "${AUDIO[@]}" <<'PY'
import subprocess, sys
work, files = sys.argv[1], sys.argv[2:]
def probe(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                          "format=duration:stream=sample_rate,channels", "-of", "default=noprint_wrappers=1", path],
                         capture_output=True, text=True, check=True).stdout
    return dict(line.split("=", 1) for line in out.split())
info = [probe(f) for f in files]
rate = min(48000, max(int(i["sample_rate"]) for i in info))
channels = min(2, max(int(i["channels"]) for i in info))
layout = "mono" if channels == 1 else "stereo"
meta = [";FFMETADATA1", "title=Book_1", "album=Book_1", "artist=me", "album_artist=me", "genre=Audiobook"]
graph, joined, start, elapsed = "", "", 0, 0.0
for n, i in enumerate(info):
    d = float(i["duration"])
    elapsed += d
    end = round(elapsed * 1000)
    meta += ["", "[CHAPTER]", "TIMEBASE=1/1000", f"START={start}", f"END={end}", f"title=Chapter {n}"]
    start = end
    graph += (f"[{n}:a]aresample={rate},aformat=sample_fmts=fltp:channel_layouts={layout},apad,"
              f"atrim=end_sample={round(d * rate)}[a{n}];")
    joined += f"[a{n}]"
graph += f"{joined}concat=n={len(files)}:v=0:a=1[book]"
open(f"{work}/chapters.txt", "w").write("\n".join(meta) + "\n")
args = ["-nostdin", "-hide_banner", "-loglevel", "error", "-y"]
for f in files:
    args += ["-i", f]
args += ["-f", "ffmetadata", "-i", f"{work}/chapters.txt", "-filter_complex", graph, "-map", "[book]",
         "-map_metadata", str(len(files)), "-map_chapters", str(len(files)), "-c:a", "aac", "-b:a",
         "64k" if channels == 1 else "96k", "-movflags", "+faststart", "-f", "ipod", f"{work}/hand.m4b"]
open(f"{work}/join.args", "w").write("\0".join(args))
PY

for _ in $(seq "$REPEAT"); do
    run ours "$CLI" export-audiobook 0 --out "$WORK/ours.m4b"
    run hand xargs -0 -a "$WORK/join.args" ffmpeg
    run unchanged "$CLI" render 0 --changed-only
    echo "One more sentence." >>"${TEXTS[5]}"
    run onechanged "$CLI" render 0 --changed-only
    run full "$CLI" render 0 --jobs 2
done

python3 - "$WORK" "$WORDS" <<'PY'
import json, os, statistics, subprocess, sys
work, words = sys.argv[1], sys.argv[2]
def medians(label):
    rows = [l.split() for l in open(os.path.join(work, label)) if l.strip()]
    return (statistics.median(float(r[0]) for r in rows),
            statistics.median(float(r[2]) + float(r[3]) for r in rows),
            max(int(r[1]) for r in rows) / 1024)
probe = json.loads(subprocess.run(["ffprobe", "-v", "error", "-show_format", "-show_chapters", "-of", "json",
                                   os.path.join(work, "ours.m4b")], capture_output=True, text=True).stdout)
print(f"Audiobook: 12 chapters of {words} words, {float(probe['format']['duration']) / 60:.1f} min of audio, "
      f"{len(probe['chapters'])} chapter marks")
rows = [("ours", "quillomat-cli export-audiobook (nothing to render)"),
        ("hand", "the same ffmpeg join by hand"),
        ("full", "render --jobs 2 (every chapter)"),
        ("unchanged", "render --changed-only, nothing changed"),
        ("onechanged", "render --changed-only, one chapter changed")]
m = {label: medians(label) for label, _ in rows}
for label, title in rows:
    wall, cpu, peak = m[label]
    print(f"  {title:<52} {wall:7.2f} s wall {cpu:7.2f} s cpu {peak:7.1f} MB")
print(f"  {'export / hand join (goal <= 1.1)':<52} {m['ours'][0] / m['hand'][0]:7.2f} x wall "
      f"{m['ours'][1] / m['hand'][1]:5.2f} x cpu")
print(f"  {'changed-only, nothing changed / full (goal < 0.05)':<52} {m['unchanged'][0] / m['full'][0]:7.3f} x wall")
print(f"  {'changed-only, one changed / full':<52} {m['onechanged'][0] / m['full'][0]:7.3f} x wall")
PY
