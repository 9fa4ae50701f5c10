#!/usr/bin/env bash
# Voice download: throughput of "quillomat-cli install-voice KEY" against curl
# on the same 60 MB voice from the same loopback server (python3 -m
# http.server), side by side. The test voice is made as large as a real
# one's model with random bytes no node reads. Ours is timed twice: until
# its last "download: 100%" line (the transfer into the partial file) and to
# the end (then each file's MD5, the installer's copy and check, the move),
# beside "install-voice FOLDER" of the same files from the disk, which is the
# installer's part alone.
# Usage: bench/voice_download.sh BUILD_DIR (run.sh calls it).
set -euo pipefail

BUILD=${1:-build/bench}
REPEAT=${BENCH_REPEAT:-3}
source "$(dirname "$0")/common.sh"
export XDG_CACHE_HOME="$WORK/cache"
need python3 curl
KEY=en_US-bench-medium
SERVED="$WORK/served"
mkdir -p "$SERVED/en"

# Debian's Python: it has python3-onnx.
/usr/bin/python3 "$HERE/../tests/speech/data/make_test_voice.py" "$WORK/$KEY" --as-published --pad-mb 60
mv "$WORK/$KEY/$KEY.onnx" "$WORK/$KEY/$KEY.onnx.json" "$SERVED/en/"
python3 - "$SERVED" "$KEY" <<'PY'
import hashlib, json, os, sys
served, key = sys.argv[1:]
files = {}
for name in (key + ".onnx", key + ".onnx.json"):
    data = open(os.path.join(served, "en", name), "rb").read()
    files["en/" + name] = {"size_bytes": len(data), "md5_digest": hashlib.md5(data).hexdigest()}
entry = {"key": key, "name": "bench", "quality": "medium", "num_speakers": 1, "files": files,
         "language": {"code": "en_US", "family": "en", "region": "US", "name_english": "English"}}
json.dump({key: entry}, open(os.path.join(served, "voices.json"), "w"))
PY
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$SERVED" >/dev/null 2>&1 &
SERVER=$!
trap 'kill $SERVER 2>/dev/null; rm -rf "$WORK"' EXIT
URL="http://127.0.0.1:$PORT"
for _ in $(seq 50); do curl -sf -o /dev/null "$URL/voices.json" && break || sleep 0.1; done

python3 - "$CLI" "$URL" "$KEY" "$REPEAT" "$XDG_DATA_HOME/Quillomat/voices" "$WORK" <<'PY'
import os, shutil, statistics, subprocess, sys, time
cli, url, key, repeat, voices, work = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5], sys.argv[6]
model = f"{url}/en/{key}.onnx"
size = os.path.getsize(os.path.join(work, "served", "en", key + ".onnx")) / (1024 * 1024)
curl, transfer, whole, local = [], [], [], []
for _ in range(repeat):
    start = time.monotonic()
    subprocess.run(["curl", "-sf", "-o", os.path.join(work, "curl.onnx"), model], check=True)
    subprocess.run(["curl", "-sf", "-o", os.path.join(work, "curl.onnx.json"), model + ".json"], check=True)
    curl.append(time.monotonic() - start)
    shutil.rmtree(os.path.join(voices, key), ignore_errors=True)
    start = time.monotonic()
    ours = subprocess.Popen([cli, "install-voice", key, "--catalogue", url], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    done = None
    for line in ours.stdout:
        if line.strip() == "download: 100%":
            done = time.monotonic() - start
    if ours.wait() != 0 or done is None:
        sys.exit("install-voice failed")
    whole.append(time.monotonic() - start)
    shutil.rmtree(os.path.join(voices, key), ignore_errors=True)
    folder = os.path.join(work, key)
    os.makedirs(folder, exist_ok=True)
    for name in (key + ".onnx", key + ".onnx.json"):
        shutil.copy(os.path.join(work, "served", "en", name), folder)
    start = time.monotonic()
    subprocess.run([cli, "install-voice", folder], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local.append(time.monotonic() - start)
    shutil.rmtree(folder)
    transfer.append(done)
def row(title, seconds):
    s = statistics.median(seconds)
    print(f"  {title:<58} {s:6.2f} s {size / s:8.1f} MB/s")
print(f"a {size:.0f} MB voice from python3 -m http.server on the loopback (median of {repeat}):")
row("curl (the model and its .onnx.json)", curl)
row("quillomat-cli install-voice KEY, the transfer", transfer)
row("quillomat-cli install-voice KEY, with MD5, check, install", whole)
row("quillomat-cli install-voice FOLDER (the installer alone)", local)
print(f"  {'transfer, ours / curl':<58} {statistics.median(transfer) / statistics.median(curl):6.2f} x")
PY
