#!/usr/bin/env bash
# A simulated batch over a Dask cluster on loopback (a scheduler and two workers) gives the same rows and
# summary, byte for byte, as the same batch run locally. Usage: scripts/test-sim-cluster.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
app=$(realpath "$build/joltjar")
work=$(mktemp -d -t joltjar-sim-cluster-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
scheduler="tcp://127.0.0.1:$port"
dask-scheduler --host 127.0.0.1 --port "$port" --dashboard-address :0 >"$work/scheduler.log" 2>&1 &
pids+=($!)
for k in 1 2; do
  dask-worker "$scheduler" --host 127.0.0.1 --nworkers 1 --nthreads 1 --no-dashboard \
    --local-directory "$work/worker-$k" >"$work/worker-$k.log" 2>&1 &
  pids+=($!)
done
# Both workers up before the batch is split among them.
for _ in $(seq 100); do
  n=$(/usr/bin/python3 -c "from distributed import Client; c=Client('$scheduler', timeout=5); print(len(c.scheduler_info()['workers']))" 2>/dev/null || echo 0)
  [ "$n" -ge 2 ] && break
  sleep 0.2
done
[ "${n:-0}" -ge 2 ] || { echo "the Dask workers did not come up" >&2; cat "$work"/*.log >&2; exit 1; }

"$app" simulate --quiet --scenario docs/scenarios/baseline.json --sessions 12 --seed 3 --jobs 2 --out "$work/local"
/usr/bin/python3 scripts/sim-cluster.py --scheduler "$scheduler" --scenario docs/scenarios/baseline.json \
  --sessions 12 --seed 3 --tasks 5 --jobs 1 --joltjar "$app" --out "$work/cluster" 2>/dev/null
cmp "$work/local/sessions.csv" "$work/cluster/sessions.csv"
cmp "$work/local/summary.json" "$work/cluster/summary.json"
echo "cluster: 12 sessions over 2 Dask workers in 5 ranges, rows and summary identical to the local run"
