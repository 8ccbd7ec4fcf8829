#!/usr/bin/env bash
# The publisher's console in headless Chromium (Debian's chromium, chromium-driver and python3-selenium)
# against a publisher-server it starts on a fresh database: sign-in, a row change and picture uploads that
# the app then fetches, a viewer's and a CSRF-less change refused, markup shown as text, the history.
# Needs a build (default: build/) with publisher-server and joltjar.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for program in publisher-server joltjar; do
  [ -x "$build/$program" ] || { echo "test-console: $build/$program is missing; build first" >&2; exit 1; }
done
exec /usr/bin/python3 tests/console/console_browser.py test "$build"
