#!/usr/bin/env bash
# Serves the browser build (build-web/, from `cmake --preset web && cmake
# --build --preset web`) to the local network, so a phone on the same
# network can open it: http://<this machine's address>:PORT/
#   tools/serve-web.sh [PORT]      (default 8080)
# The files go out gzip-compressed where the browser accepts it.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
dir=build-web
if [ ! -f "$dir/hushfall.wasm" ]; then
  echo "serve-web: no build in $dir: run cmake --preset web && cmake --build --preset web" >&2
  exit 1
fi
for address in $(hostname -I 2>/dev/null); do
  case $address in *:*) ;; *) echo "serve-web: open http://$address:$port/ on the phone" ;; esac
done
exec node tools/serve-web.mjs "$dir" "$port"
