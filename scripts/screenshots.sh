#!/usr/bin/env bash
# Writes PNG screenshots of the main window into the folder given on the
# command line, drawn on Qt's offscreen platform (no display needed): the
# bare window, and the window with a sample library (library-*.png).
#   scripts/screenshots.sh <folder>
# The build folder defaults to build/dev; QUILL_BUILD_DIR picks another.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 <folder>" >&2
  exit 2
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILL_BUILD_DIR:-$root/build/dev}
if [ ! -f "$build/build.ninja" ]; then
  (cd "$root" && cmake --preset dev -B "$build" >/dev/null)
fi
cmake --build "$build" --target test_ui

mkdir -p "$1"
out=$(cd "$1" && pwd)
# Every test gets its own temporary profile and data folders from the test main.
QT_QPA_PLATFORM=offscreen QUILLOMAT_NONINTERACTIVE=1 QUILL_SCREENSHOT_DIR="$out" \
  "$build/bin/test_ui" --gtest_filter='Screenshots.*:ViewScreenshots.*:PageScreenshots.*'
echo "Screenshots written to $out"
