#!/usr/bin/env bash
# The game in a browser: builds the WebAssembly app into build-web/ (index.html, joltjar.js, joltjar.wasm,
# joltjar.data with the fonts, the manifest, icons and service worker) with Debian's emscripten.
#   bash scripts/web.sh           build the release page
#   bash scripts/web.sh --dev     build the test page into build-web-dev/: the same, and the page also
#                                 answers the drive interface (jj_drive) and the bot's planned swipe
#                                 (jj_planned_swipe), for the browser tests and tools; never published,
#                                 since the drive lets whoever has the page set its coins and scores
#   bash scripts/web.sh --serve   build, then serve it on loopback and print the address (Ctrl-C stops)
# The libraries come from scripts/web-libs.sh, built once per machine and kept outside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0 target=joltjar-web out=build-web
for a in "$@"; do
  case "$a" in
  --serve) serve=1 ;;
  --dev) target=joltjar-web-dev out=build-web-dev ;;
  *) echo "usage: bash scripts/web.sh [--dev] [--serve]" >&2; exit 2 ;;
  esac
done
jobs="${JJ_JOBS:-$(nproc)}"

. scripts/need-packages.sh
need_packages emscripten tcl dpkg-dev cmake ninja-build fonts-dejavu-core nlohmann-json3-dev libstb-dev python3

# node as emscripten and CMake's checks run it: Debian's modules (acorn) are in /usr/share/nodejs, and its
# own fetch breaks loading a .wasm file.
export NODE_PATH=/usr/share/nodejs
prefix="$(JJ_JOBS="$jobs" bash scripts/web-libs.sh | tail -1)"
# Both pages come from one build folder (the test page's only own compile is its main), so the libraries
# compile once; the test page is linked into build-web-dev/ beside it.
log="$out.log"
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DJJ_WEB_PREFIX="$prefix" \
    -DJJ_WEB_DEV_DIR="$PWD/build-web-dev" -DJJ_BUILD_TESTS=OFF -DJJ_BUILD_BENCH=OFF -DJJ_UNITY=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >"$log" 2>&1 ||
    { tail -30 "$log" >&2; exit 1; }
else
  cmake build-web -DJJ_WEB_PREFIX="$prefix" -DJJ_WEB_DEV_DIR="$PWD/build-web-dev" >"$log" 2>&1 ||
    { tail -30 "$log" >&2; exit 1; }
fi
cmake --build build-web -j "$jobs" --target "$target" >>"$log" 2>&1 ||
  { grep -E "error|Error" "$log" | head -30 >&2; exit 1; }
rm -f "$log"
echo "web: $out/index.html ($(du -cb "$out"/joltjar.{js,wasm,data} | tail -1 | cut -f1) bytes to download)"

[ $serve -eq 1 ] || exit 0
if [ -x build/publisher-server ]; then
  port="${JJ_WEB_PORT:-8787}"
  echo "web: http://127.0.0.1:$port/play/ (the reference server, with its demo data, serves the services beside it)"
  exec build/publisher-server --port "$port" --seed-demo --play-dir "$out"
fi
port="${JJ_WEB_PORT:-8080}"
echo "web: http://127.0.0.1:$port/ (build/publisher-server is not built: the game runs without its services)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
