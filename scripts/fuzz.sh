#!/usr/bin/env bash
# Fuzzes every target in fuzz/targets (that the tree has) for SECONDS each (default 60) with clang's libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, starting from the generated seeds, and prints the
# executions and findings of each. Findings (crash, leak, timeout, out-of-memory inputs) are kept in
# build-fuzz/fuzz-findings/<target>/; store one as a regression input with
#   xxd -p FILE > fuzz/crashes/<target>/NAME.hex
# and the test command replays it from then on. Exit status 1 when anything was found.
#
#   bash scripts/fuzz.sh [SECONDS]
#   FUZZ_PARALLEL=N   targets fuzzed at once (default 1; the machine may be shared)
#   FUZZ_TARGETS="a b" only these targets
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds=${1:-60}
parallel=${FUZZ_PARALLEL:-1}
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJJ_FUZZ=ON \
  -DJJ_BUILD_TESTS=OFF -DJJ_BUILD_BENCH=OFF >/dev/null
# The targets this tree has (the publisher's need publisher/).
targets=${FUZZ_TARGETS:-$(cat "$build/fuzz/targets.txt")}
# shellcheck disable=SC2046
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-4}" --target jj_fuzz_seeds $(printf 'fuzz_%s ' $targets) >/dev/null
rm -rf "$build/fuzz-seeds"
"$build/fuzz/jj_fuzz_seeds" "$build/fuzz-seeds"

run() {
  local t=$1 corpus="$build/fuzz-corpus/$1" found="$build/fuzz-findings/$1"
  mkdir -p "$corpus" "$found"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$found/" "$corpus" "$build/fuzz-seeds/$t" \
    >"$build/fuzz-$t.log" 2>&1 || true
}

mkdir -p "$build"
running=0
for t in $targets; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

total=0
printf '%-14s %14s %9s  %s\n' target executions findings log
for t in $targets; do
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$' || echo "?")
  finds=$(find "$build/fuzz-findings/$t" -type f | wc -l)
  total=$((total + finds))
  printf '%-14s %14s %9s  %s\n' "$t" "$execs" "$finds" "$build/fuzz-$t.log"
done
echo "findings: $total"
[ "$total" -eq 0 ]
