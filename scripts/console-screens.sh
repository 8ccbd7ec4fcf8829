#!/usr/bin/env bash
# Screenshots of every console page (headless Chromium, a server with the demo data and a few changes)
# into docs/screens/console-*.png. Look at each before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -x "$build/publisher-server" ] || { echo "console-screens: $build/publisher-server is missing" >&2; exit 1; }
mkdir -p docs/screens
/usr/bin/python3 tests/console/console_browser.py screens "$build" docs/screens
