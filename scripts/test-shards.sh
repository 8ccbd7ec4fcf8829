#!/usr/bin/env bash
# Runs the test program's GoogleTest cases in a few processes side by side instead of one process a case,
# as ctest runs them: a sanitized process takes a sixth of a second to start, and a case is often shorter.
#   bash scripts/test-shards.sh BUILD_DIR [FILTER]
# FILTER is a GoogleTest filter (--gtest_filter); by default every case. Prints each failed case with its
# output, then "N passed, N failed". A process that stops before its cases end (a crash, a sanitizer's
# report, a hang past JJ_SHARD_TIMEOUT seconds) names the case it was in and counts as a failure. Exit
# status 0 only when every case passed and every process ended well.
#   JJ_TEST_JOBS=N      processes at a time (default nproc); the cases are dealt among twice as many
#   JJ_SHARD_TIMEOUT=S  seconds a process may take (default 1200)
set -uo pipefail
build=${1:?usage: bash scripts/test-shards.sh BUILD_DIR [FILTER]}
filter=${2:-*}
program=$build/tests/jj_tests
[ -x "$program" ] || { echo "test-shards: $program is missing: build it first" >&2; exit 2; }
jobs=${JJ_TEST_JOBS:-$(nproc)}
shards=$((jobs * 2))
[ "$shards" -ge 4 ] || shards=4
timeout_s=${JJ_SHARD_TIMEOUT:-1200}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run_shard() { # INDEX
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$1 timeout -k 10 "$timeout_s" \
    "$program" --gtest_filter="$filter" --gtest_color=no >"$out/$1.log" 2>&1
  echo $? >"$out/$1.status"
}
export -f run_shard
export shards filter timeout_s program out
seq 0 $((shards - 1)) | xargs -P "$shards" -I{} bash -c 'run_shard {}'

passed=0 failed=0 total=0
# The line that ends a failed case (a parameterised one names its parameter before the time); the summary's
# list of failed cases has no time.
ended='^\[  FAILED  \] ([^ ,]+)(, where .*)? \([0-9]+ ms\)$'
for ((i = 0; i < shards; i++)); do
  log=$out/$i.log status=$(cat "$out/$i.status")
  # Each case's own lines, from its start to its end, for the ones that failed.
  while read -r name; do
    echo "------ $name"
    awk -v n="$name" '$0 == "[ RUN      ] " n { on = 1 } on { print } on && index($0, "[  FAILED  ] " n) == 1 { exit }' "$log"
  done < <(sed -En "s/$ended/\\1/p" "$log")
  ok=$(grep -c '^\[       OK \]' "$log")
  bad=$(grep -cE "$ended" "$log")
  passed=$((passed + ok)) failed=$((failed + bad))
  total=$((total + $(grep -c '^\[ RUN      \]' "$log")))
  if ! grep -q '^\[==========\] .* ran\.' "$log"; then
    # It stopped inside a case: that case has a start and no end.
    running=$(awk '/^\[ RUN      \]/ { n = $4 } /^\[       OK \]|^\[  FAILED  \]/ { n = "" } END { print n }' "$log")
    why="exit status $status"
    [ "$status" -eq 124 ] && why="still running after $timeout_s s"
    echo "------ ${running:-(before its first case)}: the process stopped ($why); its last lines:"
    tail -n 40 "$log"
    failed=$((failed + 1))
  elif [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
    # Every case passed and the process still failed: a leak found at exit, or a sanitizer report outside
    # any case.
    echo "------ after its cases the process failed (exit status $status); its last lines:"
    tail -n 40 "$log"
    failed=$((failed + 1))
  fi
done
if [ "$total" -eq 0 ]; then
  echo "test-shards: no case matches the filter '$filter'" >&2
  exit 1
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
