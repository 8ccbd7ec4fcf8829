#!/usr/bin/env bash
# Builds the game and runs it: a window when a display is there, otherwise a headless demo run.
# The reference publisher server runs beside it on loopback with demo data, as the dev setup.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target joltjar publisher-server

data="${JJ_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/joltjar}"
mkdir -p "$data"
port="${JJ_SERVER_PORT:-8787}"
build/publisher-server --port "$port" --db "$data/publisher.sqlite" --seed-demo --quiet >"$data/server.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q "listening on" "$data/server.out" 2>/dev/null && break; sleep 0.1; done
if ! grep -q "listening on" "$data/server.out" 2>/dev/null; then
  echo "publisher-server did not start (port $port busy?); the game runs on its installation defaults" >&2
fi
build/joltjar --data-dir "$data" "$@"
