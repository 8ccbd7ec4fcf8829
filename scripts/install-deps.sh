#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian's packages. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libbullet-dev libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libcpp-httplib-dev libstb-dev libssl-dev
  libturbojpeg0-dev libpng-dev clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  libboost1.81-dev libpq-dev postgresql nginx wrk
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
