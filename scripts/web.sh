#!/usr/bin/env bash
# The game in a browser: builds the WebAssembly app into build-web/ (index.html, joltjar.js, joltjar.wasm,
# joltjar.data with the fonts, the manifest, icons and service worker) with Debian's emscripten.
#   bash scripts/web.sh           build
#   bash scripts/web.sh --serve   build, then serve it on loopback and print the address (Ctrl-C stops)
# The libraries come from scripts/web-libs.sh, built once per machine and kept outside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
for a in "$@"; do
  case "$a" in
  --serve) serve=1 ;;
  *) echo "usage: bash scripts/web.sh [--serve]" >&2; exit 2 ;;
  esac
done
jobs="${JJ_JOBS:-$(nproc)}"

packages=(emscripten tcl dpkg-dev cmake ninja-build fonts-dejavu-core nlohmann-json3-dev libstb-dev python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# node as emscripten and CMake's checks run it: Debian's modules (acorn) are in /usr/share/nodejs, and its
# own fetch breaks loading a .wasm file.
export NODE_PATH=/usr/share/nodejs
prefix="$(JJ_JOBS="$jobs" bash scripts/web-libs.sh | tail -1)"
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DJJ_WEB_PREFIX="$prefix" \
    -DJJ_BUILD_TESTS=OFF -DJJ_BUILD_BENCH=OFF \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >build-web.log 2>&1 ||
    { tail -30 build-web.log >&2; exit 1; }
else
  cmake build-web -DJJ_WEB_PREFIX="$prefix" >build-web.log 2>&1 || { tail -30 build-web.log >&2; exit 1; }
fi
cmake --build build-web -j "$jobs" --target joltjar-web >>build-web.log 2>&1 ||
  { grep -E "error|Error" build-web.log | head -30 >&2; exit 1; }
rm -f build-web.log
echo "web: build-web/index.html ($(du -cb build-web/joltjar.{js,wasm,data} | tail -1 | cut -f1) bytes to download)"

[ $serve -eq 1 ] || exit 0
if [ -x build/publisher-server ]; then
  port="${JJ_WEB_PORT:-8787}"
  echo "web: http://127.0.0.1:$port/play/ (the reference server, with its demo data, serves the services beside it)"
  exec build/publisher-server --port "$port" --seed-demo --play-dir build-web
fi
port="${JJ_WEB_PORT:-8080}"
echo "web: http://127.0.0.1:$port/ (build/publisher-server is not built: the game runs without its services)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web "$port"
