#!/usr/bin/env bash
# Makes the screenshots in docs/screens/ from the real app: the drive interface with a window on a
# virtual display (Xvfb), the bot's swipes given as commands, so anyone can make them again after a
# change to the screens.   bash scripts/screens.sh [OUT_DIR]   (after cmake --build build)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screens}
bin=build/joltjar
[ -x "$bin" ] && [ -x "$bin-window" ] ||
  { echo "build first: cmake --build build --target joltjar joltjar-window" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# One drive session: the commands on stdin, each answer checked; a failed command stops the script.
session() {
  local name=$1
  shift
  local answers
  answers=$(printf '%s\n' "$@" | xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" drive --window --seed 3 \
    --data-dir "$data/$name")
  if grep -q '"ok":false' <<<"$answers"; then
    echo "screens: a command failed in the $name session:" >&2
    grep -n '"ok":false' <<<"$answers" >&2
    exit 1
  fi
}
shot() { printf '{"cmd":"screenshot","path":"%s/%s.png"}' "$out" "$1"; }

# A swipe that lands the jar on the first platform, and one too weak to reach it.
land='{"cmd":"swipe","from":[0.457,0.3],"to":[0.543,0.388],"seconds":0.1}'
miss='{"cmd":"swipe","from":[0.5,0.3],"to":[0.5,0.36],"seconds":0.1}'

# The screens without adverts over them.
session screens \
  '{"cmd":"ads","format":"app_open","fill":false}' '{"cmd":"ads","format":"interstitial","fill":false}' \
  '{"cmd":"ads","format":"banner","fill":false}' \
  '{"cmd":"start"}' '{"cmd":"advance","seconds":4}' "$(shot loading)" \
  '{"cmd":"advance","seconds":7}' "$(shot menu)" \
  '{"cmd":"click","button":"store"}' '{"cmd":"advance","seconds":1}' "$(shot coins-panel)" \
  '{"cmd":"key","key":"back"}' '{"cmd":"advance","seconds":1}' \
  '{"cmd":"key","key":"back"}' '{"cmd":"advance","seconds":0.5}' "$(shot exit-panel)" \
  '{"cmd":"click","button":"no"}' '{"cmd":"click","button":"Play"}' '{"cmd":"advance","seconds":1.5}' \
  "$(shot game-start)" \
  "$land" '{"cmd":"step","frames":22}' "$(shot game-flight)" \
  '{"cmd":"step","frames":54}' "$(shot game-landing)" \
  '{"cmd":"advance","seconds":2}' "$miss" '{"cmd":"advance","seconds":3}' "$(shot second-chance)" \
  '{"cmd":"click","button":"saveclose1"}' '{"cmd":"advance","seconds":2}' "$(shot results)"

# The adverts: the app-open advert after loading, the banner and the interstitial on the results
# screen, the rewarded video of the second chance.
session adverts \
  '{"cmd":"start"}' '{"cmd":"advance","seconds":11}' "$(shot advert-app-open)" \
  '{"cmd":"advance","seconds":6}' '{"cmd":"ads","user":"close"}' '{"cmd":"advance","seconds":1}' \
  '{"cmd":"click","button":"Play"}' '{"cmd":"advance","seconds":1.5}' "$miss" '{"cmd":"advance","seconds":3}' \
  '{"cmd":"click","button":"savevideo"}' '{"cmd":"advance","seconds":1}' "$(shot advert-rewarded)" \
  '{"cmd":"advance","seconds":6}' '{"cmd":"ads","user":"close"}' '{"cmd":"advance","seconds":2}' \
  "$miss" '{"cmd":"advance","seconds":3}' '{"cmd":"click","button":"saveclose1"}' \
  '{"cmd":"advance","seconds":1}' "$(shot advert-interstitial)" \
  '{"cmd":"advance","seconds":6}' '{"cmd":"ads","user":"close"}' '{"cmd":"advance","seconds":1}' "$(shot advert-banner)"

# The publisher's pieces fed by the reference server: the more-games strip, a toast, the big advert in
# both orientations and the share sheet. The pictures download while the frames run, so the loading screen
# is stepped a frame at a time until they are in.
server_bin=build/publisher-server
[ -x "$server_bin" ] || { echo "build first: cmake --build build --target publisher-server" >&2; exit 1; }
"$server_bin" --port 0 --seed-demo --quiet >"$data/server.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$data"' EXIT
for _ in $(seq 50); do grep -q "listening on" "$data/server.out" && break; sleep 0.1; done
base=$(sed -n 's/^listening on //p' "$data/server.out")
[ -n "$base" ] || { echo "screens: publisher-server did not start" >&2; exit 1; }
promo=$(
  {
    printf '%s\n' "{\"cmd\":\"config\",\"set\":{\"gameSettingsLink\":\"$base/vexo/mobile/\",\"imglink\":\"$base/mobilegames/datagames/imgads/\",\"remoteConfigUrl\":\"$base\"}}" \
      '{"cmd":"ads","format":"app_open","fill":false}' '{"cmd":"ads","format":"banner","fill":false}' \
      '{"cmd":"start"}'
    for _ in $(seq 40); do
      echo '{"cmd":"step"}'
      sleep 0.05
    done
    printf '%s\n' '{"cmd":"advance","seconds":11}' "$(shot promo-strip)" \
      '{"cmd":"call","component":"VexoBridge","method":"ToastMessage","args":["Successfully Rewarded 25 Coins"]}' \
      '{"cmd":"step"}' "$(shot promo-toast)" '{"cmd":"advance","seconds":2.5}' \
      '{"cmd":"call","component":"VexoBridge","method":"ShowBigAd"}' '{"cmd":"step"}' "$(shot promo-bigad-portrait)" \
      '{"cmd":"click","button":"btnCloseBigAdPortrait"}' '{"cmd":"click","button":"share"}' \
      '{"cmd":"step","frames":2}' "$(shot promo-share-sheet)" '{"cmd":"click","button":"shareMessages"}' \
      '{"cmd":"orientation","value":"landscape"}' '{"cmd":"call","component":"VexoBridge","method":"ShowBigAd"}' \
      '{"cmd":"step"}' "$(shot promo-bigad-landscape)"
  } | xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" drive --window --seed 3 --data-dir "$data/promo"
)
if grep -q '"ok":false' <<<"$promo"; then
  echo "screens: a command failed in the publisher session:" >&2
  grep -n '"ok":false' <<<"$promo" >&2
  exit 1
fi

ls "$out"/*.png | sed 's/^/screens: /'
