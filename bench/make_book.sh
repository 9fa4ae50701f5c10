#!/usr/bin/env bash
# Makes a library with one book of CHAPTERS chapters (default 12), each with a
# text file of WORDS words (default 1500), through quillomat-cli's own library
# commands.
# Usage: make_book.sh CLI [WORDS] [CHAPTERS]   (uses the XDG folders of the environment)
set -euo pipefail
CLI=$1
WORDS=${2:-1500}
CHAPTERS=${3:-12}
HERE=$(cd "$(dirname "$0")" && pwd)
"$CLI" new-book >/dev/null
for _ in $(seq "$CHAPTERS"); do
    "$CLI" new-chapter 0 >/dev/null
done
# Column 12 of a chapter line is its text file.
"$CLI" list | awk -F'\t' '$1 == "C" { print $12 }' | while read -r text; do
    mkdir -p "$(dirname "$text")"
    python3 "$HERE/make_text.py" "$WORDS" >"$text"
done
