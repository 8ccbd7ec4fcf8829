#!/usr/bin/env bash
# The browser build's tests: builds the release page and the test page (scripts/web.sh, --dev; the libraries
# once per machine), then
#  - a seeded headless demo under node plays the same 40 runs, with the same scores, as the desktop's joltjar;
#  - headless Chromium on the test page at the reference server's /play/ (tests/web/browser_test.py): the
#    page loads to the menu, the strip shows the server's pictures, a download's bar moves as it comes in,
#    a swipe of real mouse events scores, a reload keeps the coins, and on a phone's screen with touch and
#    a notch the game keeps out of the safe-area insets, a swipe scores and a load with the server stopped
#    reaches the menu from the service worker's copy; the release page runs its frames with no drive to
#    reach; screenshots in docs/screens/web-*.png.
# Needs the desktop build in build/ (joltjar, publisher-server), as scripts/test.sh makes it.
set -euo pipefail
cd "$(dirname "$0")/.."
for p in build/joltjar build/publisher-server; do
  [ -x "$p" ] || { echo "test-web: $p is missing: build the desktop first (cmake --build build)" >&2; exit 1; }
done
. scripts/need-packages.sh
need_packages chromium chromium-driver python3-selenium nodejs

start=$(date +%s)
bash scripts/web.sh
bash scripts/web.sh --dev
echo "test-web: built in $(($(date +%s) - start)) s"
status=0 passed=0 failed=0

# The same seed, the same game: the desktop's services aimed at a closed port, as node has no network. Over
# 40 runs a last-bit difference anywhere (the C libraries' trigonometry, a fused multiply-add) shows.
config="$(mktemp)"
trap 'rm -f "$config"' EXIT
printf '{"remoteConfigUrl":"http://127.0.0.1:9","gameSettingsLink":"http://127.0.0.1:9/vexo/mobile/","imglink":"http://127.0.0.1:9/img/"}\n' >"$config"
runs=40
for seed in 3 5; do
  t0=$(date +%s.%N)
  desktop="$(build/joltjar --headless --seed "$seed" --runs $runs --config "$config" | grep -E 'run [0-9]+ ended')"
  t1=$(date +%s.%N)
  web="$(cd build-web && node --no-experimental-fetch joltjar.js --headless --seed "$seed" --runs $runs |
    grep -E 'run [0-9]+ ended')"
  t2=$(date +%s.%N)
  if [ "$desktop" = "$web" ] && [ "$(grep -c . <<<"$web")" -eq $runs ]; then
    echo "ok     seed $seed plays the same $runs runs under node as on the desktop ($(tail -1 <<<"$web" | sed 's/^ *run \([0-9]*\) ended/run \1/'))"
    passed=$((passed + 1))
  else
    echo "FAILED seed $seed: desktop and node differ over $runs runs"
    diff <(echo "$desktop") <(echo "$web") | head -6 || true
    status=1
    failed=$((failed + 1))
  fi
  awk -v s="$seed" -v n="$runs" -v a="$t0" -v b="$t1" -v c="$t2" \
    'BEGIN { printf "figure: seed %s headless demo, %s runs: desktop %.2f s, node %.2f s\n", s, n, b - a, c - b }'
done

log="$(mktemp)"
trap 'rm -f "$config" "$log"' EXIT
/usr/bin/python3 tests/web/browser_test.py --server build/publisher-server --build build-web-dev --release build-web \
  --screens docs/screens |
  tee "$log" || status=1
if [[ $(grep -E '^browser: [0-9]+ passed, [0-9]+ failed' "$log" | tail -1) =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
  passed=$((passed + BASH_REMATCH[1])) failed=$((failed + BASH_REMATCH[2]))
else
  status=1 failed=$((failed + 1))
fi
echo "$passed passed, $failed failed"
exit $status
