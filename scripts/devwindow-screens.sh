#!/usr/bin/env bash
# Makes docs/screens/devwindow-*.png: the developer's window's panels (inspector, console, services,
# stats) over the game, as the window test works them under Xvfb.
#   bash scripts/devwindow-screens.sh      (after cmake --build build)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/tests/jj_tests ] || { echo "build first: cmake --build build" >&2; exit 1; }
mkdir -p docs/screens
xvfb-run -a -s "-screen 0 1080x1920x24" env JJ_XVFB_TESTS=1 JJ_SCREENS_DIR="$PWD/docs/screens" \
  build/tests/jj_tests --gtest_filter='WindowDevTools.*Screenshot*' >/dev/null
ls docs/screens/devwindow-*.png
