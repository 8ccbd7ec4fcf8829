#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian's packages. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libbullet-dev libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libcpp-httplib-dev libstb-dev libssl-dev
  libturbojpeg0-dev libpng-dev clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libimgui-dev xdotool x11-utils
  xdg-utils ccache
  emscripten tcl chromium chromium-driver python3-selenium
  python3-pandas python3-matplotlib python3-distributed
  libboost1.81-dev libpq-dev postgresql nginx wrk
  libsodium-dev libjs-chart.js chromium chromium-driver python3-selenium python3-pil
)
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Dear ImGui's SDL renderer backend ships as source among libimgui-dev's examples; images that leave
# /usr/share/doc out (a dpkg path-exclude) get that one folder back.
imgui_backends=/usr/share/doc/libimgui-dev/examples/backends
if [ ! -f "$imgui_backends/imgui_impl_sdlrenderer.cpp" ]; then
  $sudo_cmd apt-get install -y -qq --reinstall --no-install-recommends \
    -o DPkg::Options::="--path-include=$imgui_backends/*" libimgui-dev
fi
