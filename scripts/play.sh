#!/usr/bin/env bash
# Builds the game and runs it: a window when a display is there, otherwise a headless demo run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target joltjar publisher-server
exec build/joltjar "$@"
