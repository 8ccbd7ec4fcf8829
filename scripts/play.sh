#!/usr/bin/env bash
# Builds the game and runs it: a window when a display is there, otherwise a headless demo run.
# The reference publisher server runs beside it on loopback with demo data, as the dev setup.
set -euo pipefail
cd "$(dirname "$0")/.."
# One line per step; everything the tools print goes to the log, shown only when a step fails.
mkdir -p build
log="$PWD/build/play.log"
: >"$log"
step() {
  local what=$1
  shift
  echo "[$what]"
  if ! "$@" >>"$log" 2>&1; then
    echo "failed: $* (the whole log: $log); its last lines:" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
}
step "1/4 installing the Debian packages (scripts/install-deps.sh)" bash scripts/install-deps.sh
step "2/4 configuring the build (build/)" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "3/4 building joltjar, joltjar-window and publisher-server (a few minutes the first time; log: build/play.log)" \
  cmake --build build -j "$(nproc)" --target joltjar joltjar-window publisher-server

data="${JJ_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/joltjar}"
mkdir -p "$data"
port="${JJ_SERVER_PORT:-8787}"
# Whatever already listens on the port would answer the game in the server's place.
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  echo "play.sh: port $port on 127.0.0.1 is taken by another program (ss -ltnp 'sport = :$port' names it);" \
    "choose another with JJ_SERVER_PORT, e.g. JJ_SERVER_PORT=$((port + 1)) bash scripts/play.sh" >&2
  exit 1
fi
echo "[4/4 starting the publisher server on 127.0.0.1:$port, then the game]"
build/publisher-server --port "$port" --db "$data/publisher.sqlite" --seed-demo --quiet >"$data/server.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
# It prints "listening on" once it holds the port; if it ends first, something took the port meanwhile.
until grep -q "listening on" "$data/server.out" 2>/dev/null; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "play.sh: publisher-server did not start on port $port: $(tail -n 3 "$data/server.out")" >&2
    echo "choose another port with JJ_SERVER_PORT, e.g. JJ_SERVER_PORT=$((port + 1)) bash scripts/play.sh" >&2
    exit 1
  fi
  sleep 0.05
done
# The game's installation settings name the default port; another one goes to it in a settings file.
config=()
if [ "$port" != 8787 ]; then
  settings=$(build/joltjar drive <<<'{"cmd":"config"}' 2>/dev/null |
    grep -oE '"[A-Za-z_]+":"http://127\.0\.0\.1:8787[^"]*"' | sed "s#127.0.0.1:8787#127.0.0.1:$port#" | paste -sd,)
  echo "{$settings}" >"$data/play-settings.json"
  config=(--config "$data/play-settings.json")
fi
build/joltjar --data-dir "$data" "${config[@]}" "$@"
