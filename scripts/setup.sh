#!/usr/bin/env bash
# Installs every Debian package Quillomat needs to build, run and test.
# Idempotent: when everything is present it does nothing; otherwise it runs
# one `apt-get update` and installs what is missing. Works as root or via sudo.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config clang-format ccache
  # Qt 6.4
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libqt6svg6
  qt6-multimedia-dev qt6-webengine-dev libgl-dev libxkbcommon-dev
  # lupdate, which collects the texts to translate (make translations)
  qt6-l10n-tools
  # speech and audio
  libespeak-ng-dev espeak-ng espeak-ng-data libsndfile1-dev libsoxr-dev libsonic-dev lame sox ffmpeg
  # book import (EPUB, DOCX, ODT archives; XML and HTML parsing; MOBI and AZW3; Markdown)
  libzip-dev libxml2-dev zip unzip libmobi-dev libmd4c-dev libmd4c-html0-dev
  # PDF books: the characters with their boxes and fonts (poppler's GLib interface), the outline
  # and document details (poppler's C++ interface); the PDF benchmark runs pdftotext beside ours
  libpoppler-cpp-dev libpoppler-glib-dev poppler-utils
  # neural voices: model metadata (ONNX over protobuf), voice archives; the tests build a model in Python
  libonnx-dev libprotobuf-dev libarchive-dev bzip2 python3-onnx python3-numpy
  # desktop integration
  xdg-utils desktop-file-utils
  # the Debian package: its dependencies (dpkg-shlibdeps), manual pages, metadata check, completion test
  dpkg-dev help2man appstream bash-completion
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev python3
  # the voice download benchmark runs curl beside quillomat-cli
  curl
  # rendering on many machines: the benchmark runs the tasks with GNU parallel
  parallel
  # the read-along book tests check the EPUBs with EPUBCheck (run as a jar)
  epubcheck default-jre-headless
  # the HTML page import benchmark parses the page with xmllint beside ours
  libxml2-utils
  # the book import benchmark converts the same books to plain text with pandoc beside ours
  pandoc
  # the accessibility walk of the desktop program (bench/ui/accessibility_check.sh)
  xvfb xdotool dbus at-spi2-core python3-pyatspi
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

# npm fetches the neural voice runtime below; a machine with Node.js from
# elsewhere already has it (and Debian's npm would conflict with that Node.js).
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

bash "$(dirname "$0")/fetch-neural-runtime.sh"
