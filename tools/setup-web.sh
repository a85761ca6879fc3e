#!/usr/bin/env bash
# Everything the browser build and its test need, on a fresh Debian machine:
#   - Debian's emscripten, a headless Chromium, curl and xz;
#   - SDL2, Bullet and Recast/Detour compiled to WebAssembly from Debian's
#     source tarballs (checked against the archive's SHA-256), installed into
#     a cache that a second run reuses ($HF_WEB_DEPS, default
#     ~/.cache/hushfall/web-deps);
#   - the browser test's DevTools client (puppeteer-core, from npm) under
#     tests/web/node_modules.
# Idempotent: a second run only checks.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${HF_WEB_DEPS:-$HOME/.cache/hushfall/web-deps}"
jobs="${HF_WEB_JOBS:-$(nproc)}"
# emcc's JavaScript optimiser needs acorn, which Debian installs here.
export NODE_PATH=/usr/share/nodejs

packages=(emscripten chromium-headless-shell nodejs curl xz-utils cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm comes with nodesource's nodejs; Debian's own node needs the npm package.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

pool=http://deb.debian.org/debian/pool/main
# name|pool path|sha256. SDL2 and Bullet are bookworm's (the native build's
# versions). Bookworm's Recast/Detour tarball (1.5.1+git20210215) is no
# longer served by the archive, so the web build takes the next Debian
# release of it, 1.6.0, whose API the navigation code uses in common.
sources=(
  "SDL2|libs/libsdl2/libsdl2_2.26.5+dfsg.orig.tar.gz|b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3"
  "bullet|b/bullet/bullet_3.24+dfsg.orig.tar.xz|43c1edae2024ba18bb5d7bfd3bb2394b066a79151a29789504a2d8efcdc333d7"
  "recast|r/recastnavigation/recastnavigation_1.6.0+dfsg.orig.tar.gz|d2f4a25e6e21d72f0cea4dd45152c790ffb312d7675582126602242102bdfec7"
)

emcc_version="$(emcc -dumpversion 2>/dev/null || echo unknown)"
prefix="$deps/emscripten-$emcc_version"
mkdir -p "$deps/src" "$prefix"
# One set-up at a time per cache (two checkouts may share it).
exec 9>"$deps/.lock"
flock 9

fetch() { # name path sha -> unpacked source folder on stdout
  local name=$1 path=$2 sha=$3 file
  file="$deps/src/$(basename "$path")"
  if [ ! -f "$file" ] || ! echo "$sha  $file" | sha256sum -c --quiet - 2>/dev/null; then
    echo "setup-web: fetching $(basename "$path")" >&2
    curl -fsSL -o "$file.part" "$pool/$path"
    if ! echo "$sha  $file.part" | sha256sum -c --quiet -; then
      echo "setup-web: checksum mismatch for $(basename "$path")" >&2
      exit 1
    fi
    mv "$file.part" "$file"
  fi
  local dir="$deps/src/$name"
  if [ ! -d "$dir" ]; then
    mkdir -p "$dir.part"
    tar -xf "$file" -C "$dir.part" --strip-components=1
    mv "$dir.part" "$dir"
  fi
  echo "$dir"
}

build() { # name source-dir cmake-args...
  local name=$1 src=$2
  shift 2
  local stamp="$prefix/.built-$name"
  [ -f "$stamp" ] && return 0
  echo "setup-web: building $name for WebAssembly"
  local bdir="$deps/build/$name"
  mkdir -p "$deps/build"
  # Configured three times at most: on a heavily loaded machine one of SDL's
  # compiler checks once ran without the toolchain and failed.
  local try
  for try in 1 2 3; do
    rm -rf "$bdir"
    if emcmake cmake -S "$src" -B "$bdir" -G Ninja -Wno-dev \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$bdir.log" 2>&1; then
      break
    fi
    [ "$try" = 3 ] && { tail -30 "$bdir.log"; exit 1; }
    echo "setup-web: configuring $name failed; trying again"
  done
  cmake --build "$bdir" -j"$jobs" >>"$bdir.log" 2>&1 || { tail -30 "$bdir.log"; exit 1; }
  cmake --install "$bdir" >>"$bdir.log" 2>&1 || { tail -30 "$bdir.log"; exit 1; }
  rm -rf "$bdir"
  touch "$stamp"
}

for entry in "${sources[@]}"; do
  IFS='|' read -r name path sha <<<"$entry"
  dir="$(fetch "$name" "$path" "$sha")"
  case $name in
  SDL2)
    # No threads: the page runs on the browser's main thread.
    build SDL2 "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON
    ;;
  bullet)
    build bullet "$dir" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
      -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
      -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF
    ;;
  recast)
    build recast "$dir" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
    ;;
  esac
done
echo "setup-web: libraries in $prefix"

# The browser test's DevTools client.
if [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  echo "setup-web: installing the browser test's node modules"
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
