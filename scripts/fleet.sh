#!/usr/bin/env bash
# A publisher-server fleet on this machine: one PostgreSQL, N server processes on it and nginx in front
# as the load balancer, all on loopback. Seeds the demo data, checks that an admin write through one
# instance reads back through every other at once, prints the address, and serves until Ctrl-C.
#
#   bash scripts/fleet.sh [--servers N] [--port PORT] [--threads T] [--connections-per-client C]
#                         [--check] [-- COMMAND ...]
#
# --threads sets each server's serving threads (default: one per core).
# --connections-per-client caps the connections nginx takes from one client address (default 256; 0: no
# cap), since the servers behind it trust its X-Real-IP and cap nothing themselves.
# --check stops after the check; with a COMMAND, the fleet serves while COMMAND runs (JJ_FLEET_URL holds
# the address) and stops when it ends. The admin token is $JJ_ADMIN_TOKEN, or a random one that is printed.
# Everything lives in one temporary folder, removed on exit.
set -euo pipefail
cd "$(dirname "$0")/.."

servers=4
port=8790
check=0
threads=()
per_client=256
command=()
while [ $# -gt 0 ]; do
  case "$1" in
    --servers) servers="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --threads) threads=(--threads "$2"); shift 2 ;;
    --connections-per-client) per_client="$2"; shift 2 ;;
    --check) check=1; shift ;;
    --) shift; command=("$@"); break ;;
    *) echo "usage: bash scripts/fleet.sh [--servers N] [--port PORT] [--threads T] [--connections-per-client C] [--check] [-- COMMAND ...]" >&2
       exit 2 ;;
  esac
done

case "$servers" in
  '' | *[!0-9]* | 0) echo "fleet.sh: --servers needs a whole number of at least 1 (got '$servers')" >&2; exit 2 ;;
esac
case "$port" in
  '' | *[!0-9]*) echo "fleet.sh: --port needs a port number (got '$port')" >&2; exit 2 ;;
esac
case "$per_client" in
  '' | *[!0-9]*) echo "fleet.sh: --connections-per-client needs a whole number (got '$per_client')" >&2; exit 2 ;;
esac

if [ -z "${JJ_FLEET_SKIP_BUILD:-}" ]; then
  bash scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target publisher-server >/dev/null
fi
server_bin="${JJ_SERVER_BIN:-$PWD/build/publisher-server}"

source tests/server/postgres-cluster.sh
work=$(mktemp -d /tmp/jj-fleet.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  trap - EXIT INT TERM
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  jj_pg_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Room for every server's pool (one connection per serving thread, at most 16) and a few clients.
JJ_PG_MAX_CONNECTIONS=$((servers * 16 + 20)) jj_pg_start
token="${JJ_ADMIN_TOKEN:-$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')}"
export JJ_ADMIN_TOKEN="$token"

for i in $(seq 1 "$servers"); do
  seed=()
  [ "$i" -eq 1 ] && seed=(--seed-demo)
  # Instance 1 seeds the demo data before it listens; the others start once it has.
  "$server_bin" --port $((port + i)) --db "$JJ_PG_URI" --trust-proxy --quiet "${threads[@]}" "${seed[@]}" \
    >"$work/server$i.out" 2>"$work/server$i.log" &
  pids+=($!)
  for _ in $(seq 100); do grep -q "listening on" "$work/server$i.out" 2>/dev/null && break; sleep 0.1; done
  if ! grep -q "listening on" "$work/server$i.out"; then
    echo "server $i did not start:" >&2
    cat "$work/server$i.log" >&2
    exit 1
  fi
done

upstreams=""
per_client_limit=""
if [ "$per_client" -gt 0 ]; then per_client_limit="limit_conn perclient $per_client;"; fi
for i in $(seq 1 "$servers"); do upstreams+="    server 127.0.0.1:$((port + i));"$'\n'; done
mkdir -p "$work/nginx"
cat >"$work/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx.pid;
error_log $work/nginx-error.log warn;
events { worker_connections 8192; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  # The fleet's budgets, kept in front since each server counts on its own: new players from every
  # address together (the servers' default, 600 a minute), and connections per client (the servers
  # trust the proxy's X-Real-IP, so they cap nothing themselves).
  limit_req_zone \$server_name zone=newplayers:1m rate=10r/s;
  limit_conn_zone \$binary_remote_addr zone=perclient:10m;
  upstream publisher {
$upstreams    keepalive 256;
  }
  server {
    listen 127.0.0.1:$port;
    client_max_body_size 16m;
    $per_client_limit
    location = /cloud/auth/anonymous {
      limit_req zone=newplayers burst=600 nodelay;
      limit_req_status 429;
      proxy_pass http://publisher;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header Host \$host;
      proxy_set_header X-Real-IP \$remote_addr;
    }
    location / {
      proxy_pass http://publisher;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header Host \$host;
      proxy_set_header X-Real-IP \$remote_addr;
    }
  }
}
CONF
nginx -p "$work/nginx" -c "$work/nginx.conf" -e "$work/nginx-error.log"
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/health" >/dev/null && break; sleep 0.1; done

# A write through instance 1, read back through every instance at once.
delay=$((RANDOM % 90 + 10))
curl -sf -X PUT -H "Authorization: Bearer $token" -H "Content-Type: application/json" \
  --data "{\"packageName\":\"com.fleet.check\",\"delayInAds\":$delay}" \
  "http://127.0.0.1:$((port + 1))/admin/settings" >/dev/null
for i in $(seq 1 "$servers"); do
  got=$(curl -sf --data "tablename=basicsettings&packageName=com.fleet.check" \
    "http://127.0.0.1:$((port + i))/vexo/mobile/db/getgamesettings.php")
  if [[ "$got" != *"\"delayInAds\":$delay,"* ]]; then
    echo "instance $i did not read back the write through instance 1: $got" >&2
    exit 1
  fi
done
curl -sf -X DELETE -H "Authorization: Bearer $token" "http://127.0.0.1:$((port + 1))/admin/settings/com.fleet.check" >/dev/null
echo "fleet check: a write through instance 1 read back through all $servers instances"

export JJ_FLEET_URL="http://127.0.0.1:$port"
echo "fleet: $JJ_FLEET_URL ($servers publisher-server processes on ports $((port + 1))-$((port + servers)), nginx in front, PostgreSQL in $JJ_PG_DIR)"
echo "admin token: $token"
if [ "$check" -eq 1 ]; then exit 0; fi
if [ ${#command[@]} -gt 0 ]; then
  "${command[@]}"
  exit $?
fi
echo "Ctrl-C stops the fleet"
while true; do sleep 3600; done
