#!/usr/bin/env bash
# Builds the browser version and tests it in headless Chromium (after the
# native build, whose runner it compares with: build/hushfall). Sets up what
# it needs first (tools/setup.sh web). Screenshots go to build-web/shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh web
export NODE_PATH=/usr/share/nodejs # emcc's optimiser needs acorn from there
native="${HF_NATIVE_EXE:-build/hushfall}"
if [ ! -x "$native" ]; then
  echo "web-test: $native is missing: build the default preset first" >&2
  exit 1
fi
cmake --preset web
cmake --build --preset web
node tests/web/web-test.mjs build-web "$native" build-web/shots
