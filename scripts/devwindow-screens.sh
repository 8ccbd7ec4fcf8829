#!/usr/bin/env bash
# Makes OUT_DIR/devwindow-*.png: the developer's window's panels (inspector, console, services, stats)
# over the game, as the window test works them under Xvfb, and devwindow-narrow-*.png, the same panels in
# a window 432 pixels wide. Give docs/screens to replace the committed
# pictures; any other folder leaves them alone.
#   bash scripts/devwindow-screens.sh OUT_DIR      (after cmake --build build --target jj_tests)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: bash scripts/devwindow-screens.sh OUT_DIR (docs/screens replaces the committed ones)" >&2; exit 2; }
[ -x build/tests/jj_tests ] || { echo "build first: cmake --build build --target jj_tests" >&2; exit 1; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
xvfb-run -a -s "-screen 0 1080x1920x24" env JJ_XVFB_TESTS=1 JJ_SCREENS_DIR="$out" \
  build/tests/jj_tests --gtest_filter='WindowDevTools.*Screenshot*:WindowDevTools.EveryPanelFits*' >/dev/null
ls "$out"/devwindow-*.png
