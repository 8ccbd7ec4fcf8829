#!/usr/bin/env bash
# Builds everything and runs every test: a normal build with warnings as errors, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

bash scripts/check-format.sh
bash scripts/check-layers.sh

# The server's tests run on SQLite and on PostgreSQL: a throw-away cluster, removed when this script ends.
source tests/server/postgres-cluster.sh
JJ_PG_OPTIONS="-c fsync=off -c synchronous_commit=off -c full_page_writes=off" jj_pg_start
trap jj_pg_stop EXIT
export JJ_TEST_POSTGRES="$JJ_PG_URI"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJJ_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJJ_WERROR=ON -DJJ_SANITIZE=ON -DJJ_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The window: the app in a real window on a virtual display, screenshots taken and checked.
xvfb-run -a -s "-screen 0 1080x1920x24" env JJ_XVFB_TESTS=1 build/tests/jj_tests --gtest_filter='Window*'

# The simulator over a Dask cluster on loopback gives the local run's rows.
bash scripts/test-sim-cluster.sh build

# The publisher's console in headless Chromium against a server the script starts; the app fetches what it changed.
bash scripts/test-console.sh build
