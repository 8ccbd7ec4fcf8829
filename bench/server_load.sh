#!/usr/bin/env bash
# Load figures for the publisher server, from wrk on this machine over loopback: the settings script,
# the more-games script and a picture, at 50, 200 and 1,000 keep-alive connections, for
#   sqlite      one process on an SQLite file (the default store),
#   postgresql  one process on PostgreSQL,
#   fleet       scripts/fleet.sh: N processes on PostgreSQL behind nginx (on request),
# each row measured right beside nginx serving the same bytes as a static file (the ceiling of this
# machine for an HTTP answer), so that a shared, noisy machine still gives a fair ratio; and on request
#   scaling     how the fleet scales with its process count when each process has 2 threads (the
#               settings script at 200 connections; one machine, so the cores run out soon).
# Every row is measured --rounds times, the rounds of all rows interleaved and the server and nginx taking
# turns to go first, so that a burst of load elsewhere on the machine lands on one round of both; the
# table gives the medians (the ratio is the median of each round's ratio) and the lowest and highest ratio.
# Prints requests/s and p99 latency of both and their ratios. Never part of the test command.
#
#   bash bench/server_load.sh [--duration SECONDS] [--rounds N] [--servers N]
#                             [--only sqlite,postgresql,fleet,scaling]
#   JJ_SERVER_BIN=PATH measures that server binary instead of building one (the fleet's too)
#   JJ_BASELINE_BIN=PATH also measures that binary (an older build) in the same rounds, as "STORE-before"
set -euo pipefail
cd "$(dirname "$0")/.."

duration=5
rounds=3
servers=4
only="sqlite,postgresql"
measure_url=""
one=""
while [ $# -gt 0 ]; do
  case "$1" in
    --duration) duration="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --servers) servers="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --measure) measure_url="$2"; setup="$3"; shift 3 ;; # inner use: measure a running fleet
    --measure-one) measure_url="$2"; setup="$3"; one=1; shift 3 ;;
    *) echo "usage: bash bench/server_load.sh [--duration S] [--rounds N] [--servers N] [--only LIST]" >&2; exit 2 ;;
  esac
done
case "$rounds" in
  '' | *[!0-9]* | 0) echo "server_load.sh: --rounds needs a whole number of at least 1 (got '$rounds')" >&2; exit 2 ;;
esac
wrk_threads=${JJ_WRK_THREADS:-4}
package=com.vexogames.joltjardare
picture=/mobilegames/datagames/imgads/bigadlandscape/com.vexogames.skyhopper.jpg
static_url=http://127.0.0.1:8899
lua_dir=$(mktemp -d /tmp/jj-bench.XXXXXX)
chmod 755 "$lua_dir"

cat >"$lua_dir/settings.lua" <<LUA
wrk.method = "POST"
wrk.body = "tablename=basicsettings&packageName=$package"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA
cat >"$lua_dir/moregames.lua" <<LUA
wrk.method = "POST"
wrk.body = "tablename=gamesdata"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA

# wrk's latency in milliseconds.
to_ms() {
  awk -v v="$1" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /ms$/) n += 0; else if (v ~ /s$/) n *= 1000; printf "%.2f", n }'
}

# wrk's figures as "req/s p50-ms p99-ms errors".
wrk_figures() {
  local conns="$1" url="$2" script="${3:-}"
  local args=(-t "$wrk_threads" -c "$conns" -d "${duration}s" --latency --timeout 5s)
  [ -n "$script" ] && args+=(-s "$script")
  local out
  out=$(wrk "${args[@]}" "$url" 2>&1)
  local rps p50 p99 errors
  rps=$(awk '/^Requests\/sec:/ { printf "%d", $2 }' <<<"$out")
  p50=$(to_ms "$(awk '$1 == "50%" { print $2 }' <<<"$out")")
  p99=$(to_ms "$(awk '$1 == "99%" { print $2 }' <<<"$out")")
  errors=$(awk '/Non-2xx/ { n += $NF } /Socket errors/ { gsub(",", ""); n += $4 + $6 + $8 + $10 } END { print n + 0 }' <<<"$out")
  echo "${rps:-0} ${p50:-0} ${p99:-0} $errors"
}

# The path and wrk script of an answer.
answer_path() {
  case "$1" in
    settings) echo "/vexo/mobile/db/getgamesettings.php $lua_dir/settings.lua" ;;
    moregames) echo "/vexo/mobile/db/getmoregames.php $lua_dir/moregames.lua" ;;
    picture) echo "$picture" ;;
  esac
}

load_average() {
  cut -d' ' -f1-3 /proc/loadavg
}

# The median of the numbers on stdin (the mean of the middle two for an even count).
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Every answer at every connection count, `rounds` times: each server's run and nginx's side by side,
# taking turns to go first. Arguments: SETUP=URL for each server (several when a baseline is measured in
# the same rounds). Prints one line per server and row: medians, the ratios' range and the errors.
compare() {
  local rows="$lua_dir/rows"
  : >"$rows"
  local round what conns path script rps p50 p99 errors turn
  local runs=(nginx "$@")
  for round in $(seq "$rounds"); do
    for what in settings moregames picture; do
      read -r path script <<<"$(answer_path "$what")"
      for conns in 50 200 1000; do
        local -A figures=()
        for turn in $(seq 0 $((${#runs[@]} - 1))); do
          local run="${runs[$(((turn + round) % ${#runs[@]}))]}"
          if [ "$run" = nginx ]; then
            figures[nginx]=$(wrk_figures "$conns" "$static_url/$what.answer")
          else
            figures[$run]=$(wrk_figures "$conns" "${run#*=}$path" "$script")
          fi
        done
        local nrps np50 np99 nerrors
        read -r nrps np50 np99 nerrors <<<"${figures[nginx]}"
        for run in "$@"; do
          read -r rps p50 p99 errors <<<"${figures[$run]}"
          echo "${run%%=*} $what $conns $rps $p99 $nrps $np99 $errors" >>"$rows"
        done
        unset figures
      done
    done
  done
  for run in "$@"; do
    local setup="${run%%=*}"
    for what in settings moregames picture; do
      for conns in 50 200 1000; do
        local mine ratios
        mine=$(awk -v s="$setup" -v w="$what" -v c="$conns" '$1 == s && $2 == w && $3 == c' "$rows")
        ratios=$(awk '{ printf "%.4f\n", ($6 > 0 ? $4 / $6 : 0) }' <<<"$mine" | sort -g)
        printf "%-17s %-10s %6s %10.0f %9.2f %10.0f %9.2f %7.2f %11s %7.1f %7s\n" "$setup" "$what" "$conns" \
          "$(awk '{ print $4 }' <<<"$mine" | median)" "$(awk '{ print $5 }' <<<"$mine" | median)" \
          "$(awk '{ print $6 }' <<<"$mine" | median)" "$(awk '{ print $7 }' <<<"$mine" | median)" \
          "$(median <<<"$ratios")" "$(printf "%.2f-%.2f" "$(head -n 1 <<<"$ratios")" "$(tail -n 1 <<<"$ratios")")" \
          "$(awk '{ printf "%.4f\n", ($7 > 0 ? $5 / $7 : 0) }' <<<"$mine" | median)" \
          "$(awk '{ n += $8 } END { print n + 0 }' <<<"$mine")"
      done
    done
  done
}

compare_heading() {
  printf "%-17s %-10s %6s %10s %9s %10s %9s %7s %11s %7s %7s\n" setup answer conns "req/s" "p99 ms" \
    "nginx r/s" "nginx p99" "ratio" "range" "p99 x" errors
}

if [ -n "$measure_url" ]; then
  if [ -n "$one" ]; then
    read -r path script <<<"$(answer_path settings)"
    read -r rps p50 p99 errors <<<"$(wrk_figures 200 "$measure_url$path" "$script")"
    printf "%-11s %-10s %6s %10s %9s %9s %7s\n" "$setup" settings 200 "$rps" "$p50" "$p99" "$errors"
  else
    compare "$setup=$measure_url"
  fi
  rm -rf "$lua_dir"
  exit 0
fi

bash scripts/install-deps.sh
if [ -n "${JJ_SERVER_BIN:-}" ]; then
  server_bin="$JJ_SERVER_BIN"
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target publisher-server >/dev/null
  server_bin="$PWD/build/publisher-server"
fi
source tests/server/postgres-cluster.sh

server_pid=""
baseline_pid=""
nginx_dir=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$baseline_pid" ] && kill "$baseline_pid" 2>/dev/null && wait "$baseline_pid" 2>/dev/null || true
  [ -n "$nginx_dir" ] && [ -f "$nginx_dir/nginx.pid" ] && kill "$(cat "$nginx_dir/nginx.pid")" 2>/dev/null || true
  jj_pg_stop
  rm -rf "$lua_dir" ${nginx_dir:+"$nginx_dir"}
}
trap cleanup EXIT

# Starts one server binary with the demo data: BINARY NAME ARGS...; prints its pid and address.
launch() {
  local bin="$1" name="$2"
  shift 2
  # wrk is one client: the per-client connection cap would refuse most of its 1,000 connections.
  "$bin" --port 0 --seed-demo --quiet --max-connections-per-client 0 "$@" >"$lua_dir/$name.out" 2>"$lua_dir/$name.log" &
  local pid=$!
  for _ in $(seq 100); do grep -q "listening on" "$lua_dir/$name.out" 2>/dev/null && break; sleep 0.1; done
  local address
  address=$(sed -n 's/^listening on //p' "$lua_dir/$name.out")
  [ -n "$address" ] || { cat "$lua_dir/$name.log" >&2; kill "$pid" 2>/dev/null; return 1; }
  echo "$pid $address"
}
# The server (sets server_pid and url) and, with JJ_BASELINE_BIN, the baseline beside it on a store of
# its own (sets baseline_pid and baseline_url): STORE-ARGS-FOR-SERVER -- STORE-ARGS-FOR-BASELINE.
start_server() {
  local mine=() theirs=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do mine+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  theirs=("$@")
  read -r server_pid url <<<"$(launch "$server_bin" server "${mine[@]}")"
  [ -n "$url" ] || exit 1
  if [ -n "${JJ_BASELINE_BIN:-}" ] && [ ${#theirs[@]} -gt 0 ]; then
    read -r baseline_pid baseline_url <<<"$(launch "$JJ_BASELINE_BIN" baseline "${theirs[@]}")"
    [ -n "$baseline_url" ] || exit 1
  fi
}
stop_server() {
  kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  server_pid=""
  if [ -n "$baseline_pid" ]; then
    kill "$baseline_pid" 2>/dev/null && wait "$baseline_pid" 2>/dev/null || true
    baseline_pid=""
  fi
}
# The servers to compare: the server, and the baseline when it runs.
servers_of() {
  echo "$1=$url"
  [ -n "$baseline_pid" ] && echo "$1-before=$baseline_url"
  return 0
}

# The static ceiling: nginx serving the answers of a seeded server as files.
start_nginx() {
  nginx_dir=$(mktemp -d /tmp/jj-static.XXXXXX)
  chmod 755 "$nginx_dir"
  mkdir -p "$nginx_dir/root" "$nginx_dir/tmp"
  start_server
  curl -s --data "tablename=basicsettings&packageName=$package" "$url/vexo/mobile/db/getgamesettings.php" >"$nginx_dir/root/settings.answer"
  curl -s --data "tablename=gamesdata" "$url/vexo/mobile/db/getmoregames.php" >"$nginx_dir/root/moregames.answer"
  curl -s "$url$picture" >"$nginx_dir/root/picture.answer"
  stop_server
  chmod -R a+rX "$nginx_dir/root"
  cat >"$nginx_dir/nginx.conf" <<CONF
worker_processes auto;
pid $nginx_dir/nginx.pid;
error_log $nginx_dir/error.log warn;
events { worker_connections 8192; }
http {
  access_log off;
  client_body_temp_path $nginx_dir/tmp/body;
  proxy_temp_path $nginx_dir/tmp/proxy;
  fastcgi_temp_path $nginx_dir/tmp/fastcgi;
  uwsgi_temp_path $nginx_dir/tmp/uwsgi;
  scgi_temp_path $nginx_dir/tmp/scgi;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:8899;
    root $nginx_dir/root;
    default_type application/octet-stream;
  }
}
CONF
  nginx -p "$nginx_dir" -c "$nginx_dir/nginx.conf" -e "$nginx_dir/error.log"
  for _ in $(seq 50); do curl -sf "$static_url/settings.answer" >/dev/null && break; sleep 0.1; done
}

echo "publisher-server under wrk beside nginx static: ${duration} s per run, $rounds rounds, $wrk_threads wrk threads, $(nproc) cores, load average $(load_average)"
if [[ ",$only," == *",sqlite,"* || ",$only," == *",postgresql,"* || ",$only," == *",fleet,"* ]]; then
  start_nginx
  compare_heading
fi

if [[ ",$only," == *",sqlite,"* ]]; then
  start_server --db "$lua_dir/bench.db" -- --db "$lua_dir/baseline.db"
  mapfile -t compared < <(servers_of sqlite)
  compare "${compared[@]}"
  stop_server
fi

if [[ ",$only," == *",postgresql,"* ]]; then
  jj_pg_start
  baseline_pg=()
  if [ -n "${JJ_BASELINE_BIN:-}" ]; then
    # A database of its own, so that neither seeds the other's rows.
    jj_pg_run "$(jj_pg_bindir)/createdb" -h "$JJ_PG_DIR" -U jj baseline
    baseline_pg=(--db "postgresql:///baseline?host=$JJ_PG_DIR&user=jj")
  fi
  start_server --db "$JJ_PG_URI" -- "${baseline_pg[@]}"
  mapfile -t compared < <(servers_of postgresql)
  compare "${compared[@]}"
  stop_server
  jj_pg_stop
fi

if [[ ",$only," == *",fleet,"* ]]; then
  # wrk is one client: the fleet's nginx must let it open every connection of the largest row.
  JJ_SERVER_BIN="$server_bin" JJ_FLEET_SKIP_BUILD=1 bash scripts/fleet.sh --servers "$servers" --port 8890 \
    --connections-per-client 2000 -- \
    bash bench/server_load.sh --duration "$duration" --rounds "$rounds" --measure "http://127.0.0.1:8890" \
    "fleet-$servers" | grep -v -e "^fleet check" -e "^fleet: " -e "^admin token"
fi

if [[ ",$only," == *",scaling,"* ]]; then
  printf "%-11s %-10s %6s %10s %9s %9s %7s\n" setup answer conns "req/s" "p50 ms" "p99 ms" errors
  for n in 1 2 4; do
    JJ_SERVER_BIN="$server_bin" JJ_FLEET_SKIP_BUILD=1 bash scripts/fleet.sh --servers "$n" --threads 2 --port 8890 -- \
      bash bench/server_load.sh --duration "$duration" --measure-one "http://127.0.0.1:8890" "fleet-${n}x2t" |
      grep -v -e "^fleet check" -e "^fleet: " -e "^admin token"
  done
fi
echo "load average at the end: $(load_average)"
