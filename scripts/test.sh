#!/usr/bin/env bash
# The test command: installs what it needs, builds everything and runs every test, one line per step with
# its time, then a verdict. `bash scripts/test.sh --help` says what each step does.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

usage() {
  cat <<'EOF'
usage: bash scripts/test.sh [--help]

Installs the Debian packages, then builds and runs every test, one line per step with its time:

  install             scripts/install-deps.sh (needs root or sudo)
  format and layers   scripts/check-format.sh and scripts/check-layers.sh
  PostgreSQL cluster  a throw-away cluster for the server's tests (removed when the script ends)
  build               build/: RelWithDebInfo (line tables only; the test program at -Og), warnings as
                      errors, sources compiled in batches
  tests               the test cases of build/ (without the window and PostgreSQL ones below), in a few
                      processes of many cases each (scripts/test-shards.sh)
  sanitizer build     build-asan/: AddressSanitizer and UndefinedBehaviorSanitizer, precompiled headers,
                      batches, line tables only
  sanitizer tests     every case of build-asan/ but the window ones (PostgreSQL's too), and its soak
  fuzz replays        each fuzz target's seeds, mutations and stored crashes replayed, in build-asan/
  window tests        the app in real windows under Xvfb, screenshots checked
  PostgreSQL          the server's tests on that cluster (their SQLite cases run in "tests")
  soak                the app killed with SIGKILL while it writes stored settings, ten times
  simulator cluster   a simulated batch over a Dask cluster on loopback gives the local run's rows
  console browser tests  the publisher's console in headless Chromium against a server of its own
  browser build tests    the game built for the browser: seeded runs under node, the page in Chromium

The build's tests run while the sanitizer build compiles; the sanitizer steps and the browser build tests
each run in a lane of their own beside the rest. Each step's whole output goes to
build/test-logs/STEP.log; a failing step prints the end of its log. The last line is the verdict:
"PASSED" or "FAILED", then "N passed, N failed" (tests), the steps and the total time. Exit status 0
only when every step passed.

  JJ_TEST_JOBS=N   compile and test jobs (default: the cores this process may use, nproc)
EOF
}
case "${1:-}" in
-h | --help) usage; exit 0 ;;
"") ;;
*) echo "test.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

jobs=${JJ_TEST_JOBS:-$(nproc)}
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs/status"
started=$EPOCHREALTIME
lanes=()

seconds_since() { # START: seconds from START to now, one decimal
  awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'
}
duration() { # SECONDS: 42.0s or 3m 05s
  awk -v s="$1" 'BEGIN { if (s < 60) printf "%.1fs", s; else printf "%dm %02ds", s / 60, s % 60 }'
}

# step NAME COMMAND...: runs COMMAND with its output in build/test-logs/NAME.log and prints one line.
# The test counts add up the log's ctest summaries and "N passed, N failed" lines, when it has them.
# Returns COMMAND's status, so a step others need can end the run: `step "build" ... || finish`.
step() {
  local name=$1
  shift
  local file=${name// /-} begin=$EPOCHREALTIME rc passed="" failed="" summary
  local log="$logs/$file.log"
  "$@" >"$log" 2>&1
  rc=$?
  while read -r summary; do
    if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
      failed=$((failed + BASH_REMATCH[1]))
      passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
    elif [[ $summary =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
      passed=$((passed + BASH_REMATCH[1])) failed=$((failed + BASH_REMATCH[2]))
    fi
  done < <(grep -aE '[0-9]+ tests? failed out of [0-9]+|^[0-9]+ passed, [0-9]+ failed' "$log")
  local took counts=""
  took=$(seconds_since "$begin")
  [ -n "$passed" ] && counts="$passed passed, $failed failed"
  echo "$rc ${passed:-0} ${failed:-0} $name" >"$logs/status/$begin-$file"
  if [ "$rc" -eq 0 ]; then
    printf '%-6s %-20s %9s  %s\n' ok "$name" "$(duration "$took")" "$counts"
  else
    # One write, so that a step finishing beside it cannot cut into the block.
    printf '%-6s %-20s %9s  %s\n------ the last lines of %s:\n%s\n------\n' FAILED "$name" \
      "$(duration "$took")" "${counts:-exit status $rc}" "$log" "$(tail -n 40 "$log" | sed 's/^/  | /')"
  fi
  return "$rc"
}

# lane FUNCTION: runs FUNCTION (steps one after another) beside the steps that follow it.
lane() {
  "$@" &
  lanes+=($!)
}

# The verdict over every step that ran; ends the script.
finish() {
  local p w f rc passed failed name steps=0 bad=() total_passed=0 total_failed=0
  for p in "${lanes[@]}"; do wait "$p"; done
  for f in "$logs"/status/*; do
    [ -e "$f" ] || continue
    read -r rc passed failed name <"$f"
    steps=$((steps + 1))
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
    [ "$rc" -eq 0 ] || bad+=("$name")
  done
  w=PASSED
  if [ ${#bad[@]} -gt 0 ] || [ "${1:-}" = stopped ]; then w=FAILED; fi
  local tail="$steps steps ok"
  if [ ${#bad[@]} -gt 0 ]; then tail="$((steps - ${#bad[@]})) of $steps steps ok, failed: $(IFS=,; echo "${bad[*]}" | sed 's/,/, /g')"; fi
  [ "${1:-}" = stopped ] && tail="$tail; the steps after it did not run"
  echo "$w: $total_passed passed, $total_failed failed; $tail; $(duration "$(seconds_since "$started")") (logs: $logs/)"
  [ "$w" = PASSED ]
  exit
}
stop() { finish stopped; }

format_and_layers() { bash scripts/check-format.sh && bash scripts/check-layers.sh; }

# The server's PostgreSQL cases need the cluster; it runs until this script ends.
source tests/server/postgres-cluster.sh
postgres() {
  JJ_PG_OPTIONS="-c fsync=off -c synchronous_commit=off -c full_page_writes=off" jj_pg_start || return 1
  export JJ_TEST_POSTGRES="$JJ_PG_URI"
}
trap jj_pg_stop EXIT

# The GoogleTest cases run a few processes of many cases each (scripts/test-shards.sh; ctest's process a
# case cost a sanitized run 110 CPU seconds of starting); the fuzz replays, the soak and the window tests
# through ctest. Each build's cases but those with steps of their own:
window_cases='Window*'
postgres_cases='*/PostgreSQL' # "Store/ServerAdmin.Name/PostgreSQL"

# The fuzz targets are built and replayed in the sanitizer build only, where a replay that reads out of
# bounds is caught and not just one that crashes.
build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJJ_WERROR=ON -DJJ_UNITY=ON \
    -DJJ_LINE_TABLES=ON -DJJ_FUZZ_REPLAYS=OFF &&
    cmake --build build -j "$jobs"
}
cases() { JJ_TEST_JOBS=$jobs bash scripts/test-shards.sh "$@"; }
# A ctest step that finds no tests fails: its pattern no longer names any.
ctests() { ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs" "${@:2}"; }
window_tests() {
  xvfb-run -a -s "-screen 0 1080x1920x24" env JJ_XVFB_TESTS=1 \
    ctest --test-dir build --output-on-failure --no-tests=error -R '^Window'
}
sanitizer_build() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJJ_WERROR=ON -DJJ_SANITIZE=ON \
    -DJJ_BUILD_BENCH=OFF -DJJ_PCH=ON -DJJ_UNITY=ON -DJJ_LINE_TABLES=ON &&
    # Below the steps beside it: on a machine of few cores the browser tests' Chromium, which swipes in
    # real time, would otherwise run at a few frames a second and read the swipe's timing wrong.
    nice -n 10 cmake --build build-asan -j "$jobs"
}
# Every case of the sanitizer build but the window ones, PostgreSQL's too, and its soak.
sanitizer_tests() {
  local rc=0
  cases build-asan "-$window_cases" || rc=1
  ctests build-asan -R '^Soak\.' || rc=1
  return $rc
}
sanitizer() { # a lane of its own, so the options stay in it
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
  step "sanitizer build" sanitizer_build || return
  step "sanitizer tests" sanitizer_tests
  step "fuzz replays" ctests build-asan -R '^Fuzz\.'
}

step "install" bash scripts/install-deps.sh || stop
step "format and layers" format_and_layers
step "PostgreSQL cluster" postgres || stop
step "build" build || stop
lane sanitizer
lane step "browser build tests" bash scripts/test-web.sh # its libraries build once, beside the rest
step "tests" cases build "-$window_cases:$postgres_cases"
step "window tests" window_tests
step "PostgreSQL" cases build "$postgres_cases"
step "soak" ctests build -R '^Soak\.'
step "simulator cluster" bash scripts/test-sim-cluster.sh build
step "console browser tests" bash scripts/test-console.sh build
finish
