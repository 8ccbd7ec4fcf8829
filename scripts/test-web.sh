#!/usr/bin/env bash
# The browser build's tests: builds it (scripts/web.sh; the libraries once per machine), then
#  - a seeded headless demo under node plays the same runs, with the same scores, as the desktop's joltjar;
#  - headless Chromium against the reference server's /play/ (tests/web/browser_test.py): the page loads to
#    the menu, the strip shows the server's pictures, a swipe of real mouse events scores, a reload keeps
#    the coins, and on a phone's screen with touch a swipe scores and a load with the server stopped
#    reaches the menu from the service worker's copy; screenshots in docs/screens/web-*.png.
# Needs the desktop build in build/ (joltjar, publisher-server), as scripts/test.sh makes it.
set -euo pipefail
cd "$(dirname "$0")/.."
for p in build/joltjar build/publisher-server; do
  [ -x "$p" ] || { echo "test-web: $p is missing: build the desktop first (cmake --build build)" >&2; exit 1; }
done
packages=(chromium chromium-driver python3-selenium nodejs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

start=$(date +%s)
bash scripts/web.sh
echo "test-web: built in $(($(date +%s) - start)) s"

# The same seed, the same game: the desktop's services aimed at a closed port, as node has no network.
config="$(mktemp)"
trap 'rm -f "$config"' EXIT
printf '{"remoteConfigUrl":"http://127.0.0.1:9","gameSettingsLink":"http://127.0.0.1:9/vexo/mobile/","imglink":"http://127.0.0.1:9/img/"}\n' >"$config"
status=0 passed=0 failed=0
for seed in 3 5; do
  t0=$(date +%s.%N)
  desktop="$(build/joltjar --headless --seed "$seed" --runs 3 --config "$config" | grep -E 'run [0-9]+ ended')"
  t1=$(date +%s.%N)
  web="$(cd build-web && node --no-experimental-fetch joltjar.js --headless --seed "$seed" --runs 3 | grep -E 'run [0-9]+ ended')"
  t2=$(date +%s.%N)
  if [ "$desktop" = "$web" ] && [ -n "$web" ]; then
    echo "ok     seed $seed plays the same runs under node as on the desktop: $(echo "$web" | sed 's/ *run/run/' | paste -sd ';')"
    passed=$((passed + 1))
  else
    echo "FAILED seed $seed: desktop and node differ"
    diff <(echo "$desktop") <(echo "$web") || true
    status=1
    failed=$((failed + 1))
  fi
  awk -v s="$seed" -v a="$t0" -v b="$t1" -v c="$t2" \
    'BEGIN { printf "figure: seed %s headless demo, 3 runs: desktop %.2f s, node %.2f s\n", s, b - a, c - b }'
done

log="$(mktemp)"
trap 'rm -f "$config" "$log"' EXIT
/usr/bin/python3 tests/web/browser_test.py --server build/publisher-server --build build-web --screens docs/screens |
  tee "$log" || status=1
if [[ $(grep -E '^browser: [0-9]+ passed, [0-9]+ failed' "$log" | tail -1) =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
  passed=$((passed + BASH_REMATCH[1])) failed=$((failed + BASH_REMATCH[2]))
else
  status=1 failed=$((failed + 1))
fi
echo "$passed passed, $failed failed"
exit $status
