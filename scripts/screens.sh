#!/usr/bin/env bash
# Makes the screenshots in docs/screens/ from the real app: the drive interface with a window on a
# virtual display (Xvfb), the bot's swipes given as commands, so anyone can make them again after a
# change to the screens. Before each picture the script waits, a frame at a time, for the state the
# picture's name says (the scene loaded, the advert or panel on screen) and fails when it does not come.
# It starts its own reference server and points every session at it.
#   bash scripts/screens.sh [OUT_DIR]   (default docs/screens; after cmake --build build)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screens}
bin=build/joltjar
server_bin=build/publisher-server
[ -x "$bin" ] && [ -x "$bin-window" ] && [ -x "$server_bin" ] ||
  { echo "build first: cmake --build build --target joltjar joltjar-window publisher-server" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
data=$(mktemp -d)
server=""
cleanup() {
  [ -n "${DRIVE_PID:-}" ] && kill "$DRIVE_PID" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$data"
}
trap cleanup EXIT

"$server_bin" --port 0 --db "$data/publisher.sqlite" --seed-demo --quiet >"$data/server.out" 2>&1 &
server=$!
until grep -q "listening on" "$data/server.out" 2>/dev/null; do
  kill -0 "$server" 2>/dev/null || { echo "screens: publisher-server did not start: $(cat "$data/server.out")" >&2; exit 1; }
  sleep 0.05
done
base=$(sed -n 's/^listening on //p' "$data/server.out")
# The shipped addresses of the publisher's host, moved to this server's port (paths as shipped).
point="{\"cmd\":\"config\",\"set\":{\"gameSettingsLink\":\"$base/vexo/mobile/\",\"imglink\":\"$base/mobilegames/datagames/imgads/\",\"remoteConfigUrl\":\"$base\",\"AllCommonUrl\":\"$base/legacy/allcomman.xml\",\"CategoryXmlFolderUrl\":\"$base/legacy/categoryxml/\",\"MenuAdImgLink\":\"$base/mobilegames/datagames/imgads/menuad.jpg\"}}"

# One drive session at a time, as a coprocess: `send` writes a command and reads its one answer line.
session=""
# open_session NAME [DATA]: a session with its own data folder, or with the folder DATA that an earlier
# session (an earlier launch of the same player) left.
open_session() {
  session=$1
  local folder=$data/${2:-$1}
  coproc DRIVE { xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" drive --window --seed 3 --data-dir "$folder" 2>"$data/$session.err"; }
  send "$point"
}
close_session() {
  send '{"cmd":"quit"}' || true
  wait "$DRIVE_PID" 2>/dev/null || true
}
fail() {
  echo "screens: in the $session session: $*" >&2
  exit 1
}
send() {
  printf '%s\n' "$1" >&"${DRIVE[1]}"
  IFS= read -r answer <&"${DRIVE[0]}" || fail "the app ended at $1 ($(tail -n 3 "$data/$session.err"))"
  case "$answer" in *'"ok":false'*) fail "$1 -> $answer" ;; esac
}
# until QUERY PATTERN [FRAMES]: steps a frame at a time until QUERY's answer matches PATTERN (grep -E).
until_state() {
  local query=$1 pattern=$2 frames=${3:-900}
  for ((i = 0; i < frames; i++)); do
    send "$query"
    grep -qE -- "$pattern" <<<"$answer" && return 0
    send '{"cmd":"step"}'
  done
  fail "waited $frames frames for $pattern in $query; the last answer: ${answer:0:400}"
}
# until_gone QUERY PATTERN [FRAMES]: steps a frame at a time until QUERY's answer no longer matches PATTERN.
until_gone() {
  local query=$1 pattern=$2 frames=${3:-900}
  for ((i = 0; i < frames; i++)); do
    send "$query"
    grep -qE -- "$pattern" <<<"$answer" || return 0
    send '{"cmd":"step"}'
  done
  fail "waited $frames frames for $pattern to go from $query"
}
scene_is() { until_state '{"cmd":"scene"}' "\"name\":\"$1\"" "${2:-900}"; }
advert_is() { until_state '{"cmd":"ads"}' "\"onScreen\":\\{[^}]*\"format\":\"$1\"" "${2:-900}"; }
no_advert() { until_state '{"cmd":"ads"}' '"onScreen":null'; }
shows() { until_state '{"cmd":"ui"}' "\"name\":\"$1\"" "${2:-900}"; }
hidden() { until_gone '{"cmd":"ui"}' "\"name\":\"$1\"" "${2:-900}"; }
shot() { send "{\"cmd\":\"screenshot\",\"path\":\"$out/$1.png\"}"; }

# A swipe that lands the jar on the first platform, and one too weak to reach it.
land='{"cmd":"swipe","from":[0.457,0.3],"to":[0.543,0.388],"seconds":0.1}'
miss='{"cmd":"swipe","from":[0.5,0.3],"to":[0.5,0.36],"seconds":0.1}'
nofill() { for f in "$@"; do send "{\"cmd\":\"ads\",\"format\":\"$f\",\"fill\":false}"; done; }

# The screens without adverts over them.
open_session screens
nofill app_open interstitial banner
send '{"cmd":"start"}'
send '{"cmd":"advance","seconds":4}'
scene_is Loading
shot loading
send '{"cmd":"advance","seconds":7}'
scene_is Menu
shows TotalCoinsTxt
shot menu
send '{"cmd":"click","button":"store"}'
send '{"cmd":"advance","seconds":1}'
shows storeclose
shot coins-panel
send '{"cmd":"key","key":"back"}'
send '{"cmd":"advance","seconds":1}'
send '{"cmd":"key","key":"back"}'
send '{"cmd":"advance","seconds":0.5}'
shows exitText
shot exit-panel
send '{"cmd":"click","button":"no"}'
send '{"cmd":"click","button":"Play"}'
send '{"cmd":"advance","seconds":1.5}'
scene_is Game
shot game-start
send "$land"
send '{"cmd":"advance","seconds":3}'
send '{"cmd":"click","button":"pause"}'
send '{"cmd":"advance","seconds":1}'
shows PauseTitle
shot pause-panel
send '{"cmd":"click","button":"resume"}'
send '{"cmd":"advance","seconds":1}'
send "$miss"
send '{"cmd":"advance","seconds":3}'
shows SaveTitle
shot second-chance
send '{"cmd":"click","button":"saveclose1"}'
send '{"cmd":"advance","seconds":2}'
scene_is LevelComplete
shows MoreGamesIconPicture
shot results
close_session

# The results screen with nothing under it: no more-games strip (the image host answers no picture) and
# no banner; its column reaches down into the strip's band.
open_session results-bare
nofill app_open interstitial banner
send "{\"cmd\":\"config\",\"set\":{\"imglink\":\"$base/no-pictures/\"}}"
send '{"cmd":"start","scene":"Game"}'
send '{"cmd":"advance","seconds":1}'
send "$miss"
send '{"cmd":"advance","seconds":3}'
shows SaveTitle
send '{"cmd":"click","button":"saveclose1"}'
scene_is LevelComplete
until_state '{"cmd":"inspect","component":"ColumnLayout"}' '"bandTaken":false'
hidden MoreGamesIconPicture
until_state '{"cmd":"ui"}' '"banners":\[\]'
shot results-no-strip
close_session

# The jump: the jar in the air with its trail, rising towards the first platform, then the moment it
# has come down on it, while its landing squash runs.
open_session jump
nofill app_open interstitial banner
send '{"cmd":"start","scene":"Game"}'
scene_is Game
send '{"cmd":"advance","seconds":1}'
send "$land"
until_state '{"cmd":"inspect","component":"FlightTrail"}' '"shownDots":[5-8]' 120
# turned a sixth of its somersault, so it reads as a jar
until_state '{"cmd":"inspect","object":"Cola"}' '"euler":\[(4[4-9]|5[0-9]|6[0-4])\.' 120
until_state '{"cmd":"inspect","component":"FlightTrail"}' '"shownDots":[5-8]' 1
shot game-flight
until_state '{"cmd":"inspect","component":"LandingSquash"}' '"sinceLanding":0\.0[4-9]' 240
shot game-landing
close_session

# The adverts: the app-open advert after loading, the rewarded video of the second chance, the
# interstitial and the banner on the results screen.
open_session adverts
send '{"cmd":"start"}'
advert_is app_open
shot advert-app-open
send '{"cmd":"advance","seconds":6}'
send '{"cmd":"ads","user":"close"}'
no_advert
scene_is Menu
send '{"cmd":"click","button":"Play"}'
scene_is Game
send '{"cmd":"advance","seconds":1}'
send "$miss"
shows SaveTitle
send '{"cmd":"click","button":"savevideo"}'
advert_is rewarded
shot advert-rewarded
send '{"cmd":"advance","seconds":6}'
send '{"cmd":"ads","user":"close"}'
no_advert
send '{"cmd":"advance","seconds":2}'
send "$miss"
shows SaveTitle
send '{"cmd":"click","button":"saveclose1"}'
advert_is interstitial
shot advert-interstitial
send '{"cmd":"advance","seconds":6}'
send '{"cmd":"ads","user":"close"}'
no_advert
scene_is LevelComplete
until_state '{"cmd":"ads"}' '"banners":\[\{'
shot advert-banner
close_session

# The publisher's pieces fed by the server: the more-games strip (its pictures download while the
# frames run), a toast, the big advert in both orientations and the share sheet.
open_session promo
nofill app_open banner
send '{"cmd":"start"}'
scene_is Menu
shows MoreGamesIconPicture
# The strip can be up on the menu's first frame, while the title still springs in from nothing.
send '{"cmd":"advance","seconds":1}'
shot promo-strip
send '{"cmd":"call","component":"VexoBridge","method":"ToastMessage","args":["Successfully Rewarded 25 Coins"]}'
send '{"cmd":"step"}'
shows textToastMsg
shot promo-toast
send '{"cmd":"advance","seconds":2.5}'
send '{"cmd":"call","component":"VexoBridge","method":"ShowBigAd"}'
send '{"cmd":"step"}'
shows btnCloseBigAdPortrait
shot promo-bigad-portrait
send '{"cmd":"click","button":"btnCloseBigAdPortrait"}'
send '{"cmd":"click","button":"share"}'
send '{"cmd":"step","frames":2}'
shows shareMessages
shot promo-share-sheet
send '{"cmd":"click","button":"shareMessages"}'
send '{"cmd":"orientation","value":"landscape"}'
send '{"cmd":"call","component":"VexoBridge","method":"ShowBigAd"}'
send '{"cmd":"step"}'
shows btnCloseBigAdLandscape
shot promo-bigad-landscape
close_session

# The consent form, as a player the form is required for meets it at the first start, over the loading
# screen; the ad stack waits for its answer.
open_session consent
nofill app_open
send '{"cmd":"consent","required":true}'
send '{"cmd":"start"}'
until_state '{"cmd":"consent"}' '"formOnScreen":\{'
scene_is Loading
shot consent-form
close_session

# The legacy ad manager's sample flow, as one player meets it. The first launch greets the player with the
# welcome gift over the menu's advert page: the gift is claimed and the advert closed (its close button
# grows in after 2.5 s), and the menu is taken once its picture has downloaded.
close_menu_advert() {
  send '{"cmd":"advance","seconds":3}'
  shows MenuAdCloseBtn
  send '{"cmd":"click","button":"MenuAdCloseBtn"}'
  hidden MenuAdPage
}
open_session legacy-first legacy-player
nofill app_open
send '{"cmd":"start","scene":"MenuSample"}'
send '{"cmd":"advance","seconds":2}'
scene_is MenuSample
no_advert
shows ClaimBtn
send '{"cmd":"click","button":"ClaimBtn"}'
hidden WelcomeGiftPage
close_menu_advert
hidden WelcomeGiftPage
scene_is MenuSample
shows PlayBtn
until_state '{"cmd":"inspect","object":"ProgressStatus"}' '"text":"100%"'
shot legacy-menu
until_state '{"cmd":"prefs","get":"IsGotWelcomeGift"}' '"durable":true,.*"value":"true"'
close_session

# A later launch of the same player: the gift was claimed, so the menu comes up with its advert alone;
# the player goes on to the level selection, the upgrade screen and a level.
open_session legacy-later legacy-player
nofill app_open
send '{"cmd":"start","scene":"MenuSample"}'
send '{"cmd":"advance","seconds":2}'
scene_is MenuSample
close_menu_advert
send '{"cmd":"click","button":"PlayBtn"}'
for page in LevelSelectionSample UpgradeSample InGameSample; do
  scene_is "$page"
  no_advert
  hidden WelcomeGiftPage
  hidden MenuAdPage
  # Each page once its start has run: the coins written, or the level named and its buttons live (3 s).
  case $page in
  LevelSelectionSample) next=Level1 ;;
  UpgradeSample) next=Car1 ;;
  InGameSample) next="" ;;
  esac
  if [ -n "$next" ]; then
    shows "$next"
    until_state '{"cmd":"inspect","object":"CoinsTxt"}' '"text":"Coins:[0-9]+"'
  else
    until_state '{"cmd":"inspect","object":"LvlNo"}' '"text":"Level1"'
    until_state '{"cmd":"inspect","object":"LCBtn"}' '"interactable":true'
    until_state '{"cmd":"inspect","object":"LFBtn"}' '"interactable":true'
  fi
  shot "legacy-$(tr '[:upper:]' '[:lower:]' <<<"${page%Sample}")"
  [ -z "$next" ] || send "{\"cmd\":\"click\",\"button\":\"$next\"}"
done
close_session

ls "$out"/*.png | sed 's/^/screens: /'
