#!/usr/bin/env bash
# The simulator's throughput: SESSIONS sessions of five game minutes with one worker per core, the speed-up
# over one worker (timed on a slice), peak memory per worker, the same batch over a Dask cluster of two
# workers on loopback beside the local run, and a soak of SESSIONS sessions under random faults.
#   bash bench/sim_bench.sh [SESSIONS]      (default 10000; Release build in build-release/)
set -euo pipefail
cd "$(dirname "$0")/.."
sessions=${1:-10000}
build=build-release
cores=$(nproc)
echo "building Release in $build/ (log: $build/build.log) ..."
mkdir -p "$build"
{ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJJ_BUILD_TESTS=OFF &&
  cmake --build "$build" -j "$cores" --target joltjar publisher-server; } > "$build/build.log" 2>&1 ||
  { tail -20 "$build/build.log"; exit 1; }
app=$(realpath "$build/joltjar")
work=$(mktemp -d -t joltjar-sim-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Five game minutes each: patient players who never run out of runs.
/usr/bin/python3 - "$work/five.json" <<'PY'
import json, sys
s = json.load(open("docs/scenarios/baseline.json"))
s["name"] = "five minutes"
s["maxSessionMinutes"] = 5
s["population"]["sessionMinutes"] = 5
s["population"]["runsPerVisit"] = 10000
s["population"]["adTolerance"] = 0
json.dump(s, open(sys.argv[1], "w"))
PY
line() { grep '^wall time' "$1"; }
rate() { sed -n 's/^wall time [0-9.]* s, \([0-9.]*\) sessions\/s.*/\1/p' "$1"; }

slice=$(( sessions / cores > 200 ? sessions / cores : 200 ))
"$app" simulate --scenario "$work/five.json" --sessions "$slice" --jobs 1 --out "$work/one" > "$work/one.txt" 2>/dev/null || true
"$app" simulate --scenario "$work/five.json" --sessions "$sessions" --jobs "$cores" --out "$work/all" > "$work/all.txt" 2>/dev/null || true
one=$(rate "$work/one.txt"); all=$(rate "$work/all.txt")
echo "J=1  ($slice sessions):    $(line "$work/one.txt")"
echo "J=$cores ($sessions sessions): $(line "$work/all.txt")"
awk -v a="$all" -v o="$one" -v j="$cores" 'BEGIN { printf "speed-up over J=1: %.2fx (%.2f of J; aim 0.8)\n", a / o, a / o / j }'

# Two Dask workers on loopback, each running simulate with half the cores, against the local run above.
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
dask-scheduler --host 127.0.0.1 --port "$port" --dashboard-address :0 > "$work/scheduler.log" 2>&1 & sched=$!
w1=""; w2=""
dask-worker "tcp://127.0.0.1:$port" --host 127.0.0.1 --nthreads 1 --no-dashboard > "$work/w1.log" 2>&1 & w1=$!
dask-worker "tcp://127.0.0.1:$port" --host 127.0.0.1 --nthreads 1 --no-dashboard > "$work/w2.log" 2>&1 & w2=$!
sleep 3
start=$(date +%s.%N)
/usr/bin/python3 scripts/sim-cluster.py --scheduler "tcp://127.0.0.1:$port" --scenario "$work/five.json" \
  --sessions "$sessions" --tasks 8 --jobs $(( cores / 2 > 0 ? cores / 2 : 1 )) --joltjar "$app" \
  --out "$work/cluster" > /dev/null 2>&1 || true
end=$(date +%s.%N)
kill "$w1" "$w2" "$sched" 2>/dev/null || true
if cmp -s "$work/all/sessions.csv" "$work/cluster/sessions.csv"; then same="rows identical"; else same="ROWS DIFFER"; fi
awk -v s="$start" -v e="$end" -v n="$sessions" 'BEGIN { printf "cluster, 2 workers: %.1f s, %.1f sessions/s", e - s, n / (e - s) }'
echo ", $same to the local run"

"$app" simulate --scenario docs/scenarios/faults.json --sessions "$sessions" --jobs "$cores" --out "$work/faults" \
  > "$work/faults.txt" 2> "$work/faults.err" || true
echo "fault soak ($sessions sessions): $(grep '^violations' "$work/faults.txt"), $(line "$work/faults.txt")"
grep '^violation in' "$work/faults.err" | sed 's/^violation in session [0-9]*: //' | sort | uniq -c | head -5
