#!/usr/bin/env bash
# Fails on an include that points up or sideways against docs/architecture.md: platform includes no
# subsystem and no app; the subsystems (game, ads, publisher, legacy) include no app; ads never includes
# game; game never includes legacy; the server includes only itself and platform/core/Result.h (header-only). Nor may a layer above platform include
# the outside libraries that platform keeps behind its own headers (Bullet, SQLite, curl, SDL, pugixml, stb).
# Tests, benchmarks and the app may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

forbidden() { # layer -> the folders it must not include
  case "$1" in
  platform) echo "kit game ads publisher legacy app server" ;;
  kit) echo "game ads publisher legacy app server" ;;
  game) echo "legacy app server" ;;
  ads) echo "game app server" ;;
  publisher | legacy) echo "app server" ;;
  server) echo "platform kit game ads publisher legacy app" ;;
  esac
}
outside='btBulletDynamicsCommon|Bullet|LinearMath|BulletCollision|BulletDynamics|sqlite3|curl/|SDL|pugixml|stb_|stb/'

status=0
for layer in platform kit game ads publisher legacy server; do
  [ -d "$layer" ] || continue
  for folder in $(forbidden "$layer"); do
    hits=$(grep -rnE --include="*.h" --include="*.hpp" --include="*.cpp" "^\s*#\s*include\s+\"$folder/" "$layer" || true)
    [ "$layer" = server ] && hits=$(printf '%s\n' "$hits" | grep -v '"platform/core/Result.h"' || true)
    if [ -n "$hits" ]; then
      echo "$layer/ must not include $folder/:" >&2
      echo "$hits" | sed 's/^/  /' >&2
      status=1
    fi
  done
  if [ "$layer" != platform ] && [ "$layer" != server ]; then
    if hits=$(grep -rnE --include="*.h" --include="*.hpp" --include="*.cpp" "^\s*#\s*include\s+<($outside)" "$layer"); then
      echo "$layer/ must reach outside libraries through platform's headers:" >&2
      echo "$hits" | sed 's/^/  /' >&2
      status=1
    fi
  fi
done
[ $status -eq 0 ] && echo "layers: every include points downward"
exit $status
