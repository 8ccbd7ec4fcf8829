#!/usr/bin/env bash
# Fails on an include that points up or sideways against docs/architecture.md:
# - platform includes nothing above it; kit (the floor under the subsystems) includes only platform; the
#   subsystems (game, ads, publisher, legacy) include no app; ads never includes game; game never includes
#   legacy; publisher never includes game; the server includes only itself and platform/core/Result.h
#   (header-only).
# - A subsystem reaches another only from its door file (game/AdsCalls, publisher/PublisherCalls,
#   legacy/LegacyCalls; ads has none, so it includes no other subsystem).
# - The subsystems each one's door includes are exactly its JJ_USES_<layer> list in CMakeLists.txt, and
#   those links have no cycle.
# - No include climbs out of its folder with "..".
# - No layer above platform includes the outside libraries that platform keeps behind its own headers
#   (Bullet, SQLite, curl, SDL, pugixml, stb).
# Tests, benchmarks and the app may include any layer.
set -euo pipefail
cd "$(dirname "$0")/.."

subsystems="game ads publisher legacy"
sources=(--include="*.h" --include="*.hpp" --include="*.cpp")

forbidden() { # layer -> the folders it must not include
  case "$1" in
  platform) echo "kit game ads publisher legacy app server" ;;
  kit) echo "game ads publisher legacy app server" ;;
  game) echo "legacy app server" ;;
  ads) echo "game app server" ;;
  publisher) echo "game app server" ;;
  legacy) echo "app server" ;;
  server) echo "platform kit game ads publisher legacy app" ;;
  esac
}
door() { # subsystem -> its door file without extension, or nothing
  case "$1" in
  game) echo "game/AdsCalls" ;;
  publisher) echo "publisher/PublisherCalls" ;;
  legacy) echo "legacy/LegacyCalls" ;;
  esac
}
outside='btBulletDynamicsCommon|Bullet|LinearMath|BulletCollision|BulletDynamics|sqlite3|curl/|SDL|pugixml|stb_|stb/'

status=0
fail() { # title, hits
  echo "$1" >&2
  echo "$2" | sed 's/^/  /' >&2
  status=1
}

for layer in platform kit $subsystems server; do
  [ -d "$layer" ] || continue
  for folder in $(forbidden "$layer"); do
    hits=$(grep -rnE "${sources[@]}" "^\s*#\s*include\s+\"$folder/" "$layer" || true)
    [ "$layer" = server ] && hits=$(printf '%s\n' "$hits" | grep -v '"platform/core/Result.h"' || true)
    [ -n "$hits" ] && fail "$layer/ must not include $folder/:" "$hits"
  done
  if [ "$layer" != platform ] && [ "$layer" != server ]; then
    if hits=$(grep -rnE "${sources[@]}" "^\s*#\s*include\s+<($outside)" "$layer"); then
      fail "$layer/ must reach outside libraries through platform's headers:" "$hits"
    fi
  fi
done

for folder in platform kit $subsystems app server tests bench fuzz; do
  [ -d "$folder" ] || continue
  if hits=$(grep -rnE "${sources[@]}" '^\s*#\s*include\s+"([^"]*/)?\.\./' "$folder"); then
    fail "includes name their folder from the repository root, never with \"..\":" "$hits"
  fi
done

# The door rule, and what each door uses.
declare -A uses
for layer in $subsystems; do
  [ -d "$layer" ] || continue
  others=$(echo "$subsystems" | tr ' ' '\n' | grep -vx "$layer" | paste -sd'|')
  crossings=$(grep -rnE "${sources[@]}" "^\s*#\s*include\s+\"($others)/" "$layer" || true)
  d=$(door "$layer")
  outsideDoor=$(printf '%s\n' "$crossings" | grep -vE "^${d:-^}\.(h|cpp):" | sed '/^$/d' || true)
  [ -n "$outsideDoor" ] && fail "$layer/ reaches another subsystem outside its door (${d:-it has none}):" "$outsideDoor"
  uses[$layer]=$(printf '%s\n' "$crossings" | sed -nE 's/^[^:]+:[0-9]+:\s*#\s*include\s+"([a-z]+)\/.*/\1/p' | sort -u | paste -sd' ')
  listed=$(sed -nE "s/^set\(JJ_USES_$layer (.*)\)$/\1/p" CMakeLists.txt | tr -d '"' | tr ' ' '\n' | sed '/^$/d' | sort -u |
    paste -sd' ')
  if [ "${uses[$layer]}" != "$listed" ]; then
    fail "CMakeLists.txt links $layer to [${listed}] but its door includes [${uses[$layer]}]:" \
      "set(JJ_USES_$layer ${uses[$layer]})"
  fi
done

# No cycle: repeatedly take away a subsystem that uses none of those left.
left=" $subsystems "
while :; do
  removed=""
  for layer in $left; do
    blocked=""
    for used in ${uses[$layer]:-}; do
      [[ "$left" == *" $used "* ]] && blocked=1
    done
    [ -z "$blocked" ] && removed="$removed $layer"
  done
  [ -z "$removed" ] && break
  for layer in $removed; do left="${left/ $layer / }"; done
done
if [ -n "${left// /}" ]; then
  cycle=""
  for layer in $left; do cycle="$cycle$layer -> ${uses[$layer]}"$'\n'; done
  fail "the subsystems' links form a cycle:" "$cycle"
fi

[ $status -eq 0 ] && echo "layers: every include points downward, crossings go through the doors"
exit $status
