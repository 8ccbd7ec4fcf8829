#!/usr/bin/env bash
# Builds the C and C++ libraries of the browser build (SDL2, SDL2_ttf, freetype, Bullet, SQLite, zlib,
# libpng, libjpeg-turbo, pugixml) with emscripten from Debian's source packages, once: the result is kept
# outside the clone, in a folder named after the packages' versions, the compiler's and this recipe's, so
# another clone on the same machine (and CI's) finds it built. Prints that prefix as its last line.
#   JJ_WEB_CACHE  where to keep sources and builds (default /var/cache/joltjar-web, else ~/.cache/joltjar-web)
#   JJ_JOBS       parallel compile jobs (default: the machine's cores)
set -euo pipefail
jobs="${JJ_JOBS:-$(nproc)}"
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

if [ -z "${JJ_WEB_CACHE:-}" ]; then
  if mkdir -p /var/cache/joltjar-web 2>/dev/null && [ -w /var/cache/joltjar-web ]; then
    JJ_WEB_CACHE=/var/cache/joltjar-web
  else
    JJ_WEB_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/joltjar-web"
  fi
fi
mkdir -p "$JJ_WEB_CACHE"

# Raise when the build steps below change what they make: the folder name changes with it.
recipe=1
packages=(zlib libpng1.6 libjpeg-turbo freetype libsdl2 libsdl2-ttf bullet sqlite3 pugixml)

# apt-get source needs deb-src lines: the same mirrors and suites as the Debian deb lines already there.
add_deb_src() {
  local out=/etc/apt/sources.list.d/joltjar-deb-src.sources
  [ -f "$out" ] && return 0
  local tmp
  tmp="$(mktemp)"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas of Debian's archive (a URI path ending in /debian or /debian-security), as deb-src
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*deb([ \t\n]|$)/ && /(^|\n)URIs:[^\n]*\/debian(-security)?\/?([ \t\n]|$)/ {
        gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$tmp"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's#^[[:space:]]*deb[[:space:]]+(.*/debian(-security)?/?[[:space:]].*)$#deb-src \1#p' "$f" |
      awk '{ print "Types: deb-src"; print "URIs: " $2; printf "Suites: %s\nComponents:", $3;
             for (i = 4; i <= NF; i++) printf " %s", $i; print "\n" }' >>"$tmp"
  done
  if [ ! -s "$tmp" ]; then
    echo "web-libs: no Debian deb line found in the apt sources to add deb-src lines for" >&2
    rm -f "$tmp"
    exit 1
  fi
  $sudo_cmd install -m 644 "$tmp" "$out"
  rm -f "$tmp"
  $sudo_cmd apt-get update -qq
}

dsc_of() { apt-get source --print-uris "$1" 2>/dev/null | grep -o "[^ ']*\.dsc" | tail -1 || true; }

if [ -z "$(dsc_of zlib)" ]; then
  add_deb_src
fi
if [ -z "$(dsc_of zlib)" ]; then
  $sudo_cmd apt-get update -qq
fi
dscs=()
for p in "${packages[@]}"; do
  d="$(dsc_of "$p")"
  [ -n "$d" ] || { echo "web-libs: apt-get source finds no source package $p" >&2; exit 1; }
  dscs+=("$d")
done
key="$( { printf '%s\n' "${dscs[@]}"; emcc --version | head -1; echo "recipe $recipe"; } |
  sha256sum | cut -c1-16)"
prefix="$JJ_WEB_CACHE/libs-$key"

exec 9>"$JJ_WEB_CACHE/.lock"
flock 9
if [ -f "$prefix/.built" ]; then
  echo "$prefix"
  exit 0
fi

echo "web-libs: building ${packages[*]} for the browser into $prefix" >&2
start=$(date +%s)
src="$JJ_WEB_CACHE/src"
work="$JJ_WEB_CACHE/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$src" "$work" "$prefix"

# node, as emscripten's tools and CMake's run checks call it: it does not search Debian's module folder by
# itself, and its own fetch breaks loading a .wasm file.
export NODE_PATH=/usr/share/nodejs
emulator="$(command -v node);--no-experimental-fetch"
export CFLAGS="-O2" CXXFLAGS="-O2"
ecmake() { # SOURCE BUILD ARGS...: configure with emscripten's toolchain, build, install into the prefix
  local s="$1" b="$2"
  shift 2
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" "$@" >"$b.log" 2>&1 ||
    { tail -40 "$b.log" >&2; return 1; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 ||
    { tail -40 "$b.log" >&2; return 1; }
}
unpack() { # PACKAGE: the patched Debian source tree's path
  local p="$1"
  (cd "$src" && ls -d "$p"-*/ >/dev/null 2>&1 || apt-get source -qq "$p" >/dev/null 2>&1) ||
    { echo "web-libs: apt-get source $p failed" >&2; return 1; }
  # source package names and folder names differ for a few (libsdl2 unpacks as libsdl2-2.26.5)
  ls -d "$src/$p"-*/ | head -1 | sed 's#/$##'
}

step() { echo "web-libs: $1 ($(($(date +%s) - start)) s)" >&2; }

# zlib: its CMake wants files that Debian's tarball leaves out; its own configure is enough.
step zlib
z="$(unpack zlib)"
cp -r "$z" "$work/zlib"
(cd "$work/zlib" && emconfigure ./configure --static --prefix="$prefix" >../zlib.log 2>&1 &&
  emmake make -j "$jobs" libz.a >>../zlib.log 2>&1 && emmake make install >>../zlib.log 2>&1) ||
  { tail -40 "$work/zlib.log" >&2; exit 1; }
zlib_args=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

step libpng
ecmake "$(unpack libpng1.6)" "$work/png" "${zlib_args[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF

step libjpeg-turbo
ecmake "$(unpack libjpeg-turbo)" "$work/jpeg" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON \
  -DWITH_JAVA=OFF

step freetype
ecmake "$(unpack freetype)" "$work/freetype" "${zlib_args[@]}" -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON

step SDL2
ecmake "$(unpack libsdl2)" "$work/sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

step SDL2_ttf
ecmake "$(unpack libsdl2-ttf)" "$work/ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

step pugixml
ecmake "$(unpack pugixml)" "$work/pugixml" -DPUGIXML_BUILD_TESTS=OFF

step SQLite
# Debian's sqlite3 is the full source tree: its build makes the one-file amalgamation with tclsh.
s="$(unpack sqlite3)"
mkdir -p "$work/sqlite"
(cd "$work/sqlite" && "$s/configure" >../sqlite.log 2>&1 && make sqlite3.c >>../sqlite.log 2>&1 &&
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c sqlite3.c -o sqlite3.o >>../sqlite.log 2>&1 &&
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
  { tail -40 "$work/sqlite.log" >&2; exit 1; }

step Bullet
# the same precision as Debian's desktop package, so both builds compute the same steps
ecmake "$(unpack bullet)" "$work/bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF

# Header-only pieces come from the desktop's Debian packages as they are.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/include/stb" && cp /usr/include/stb/stb_image_write.h "$prefix/include/stb/"

rm -rf "$work"
touch "$prefix/.built"
step "done in $(($(date +%s) - start)) s"
echo "$prefix"
