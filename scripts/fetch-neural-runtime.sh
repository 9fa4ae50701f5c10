#!/usr/bin/env bash
# Fetches the runtime of the neural voices (sherpa-onnx's C library with ONNX
# Runtime, prebuilt for x86-64 Linux) into third_party/, where the build takes
# it from. The version is pinned: the program declares the library's structures
# itself and refuses any other version. The package is checked against its known
# SHA-256 before anything in it is used. Does nothing when it is already there.
set -euo pipefail

VERSION=1.13.4
SHA256=a139f26eb19c30af9ef29a5390bd5f31baed8d93b20ee5eb63c6c4f339bbb059
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TARGET="$ROOT/third_party/sherpa-onnx-$VERSION"

if [ -f "$TARGET/libsherpa-onnx-c-api.so" ] && [ -f "$TARGET/libonnxruntime.so" ]; then
  exit 0
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
(cd "$WORK" && npm pack --silent "sherpa-onnx-linux-x64@$VERSION" >/dev/null)
PACKAGE="$WORK/sherpa-onnx-linux-x64-$VERSION.tgz"
if ! echo "$SHA256  $PACKAGE" | sha256sum --check --status; then
  echo "sherpa-onnx-linux-x64 $VERSION does not have the expected checksum; not using it." >&2
  exit 1
fi
tar -xzf "$PACKAGE" -C "$WORK"
mkdir -p "$TARGET.partial"
cp "$WORK/package/libsherpa-onnx-c-api.so" "$WORK/package/libonnxruntime.so" "$TARGET.partial/"
rm -rf "$TARGET"
mv "$TARGET.partial" "$TARGET"
echo "Neural voice runtime $VERSION in $TARGET"
