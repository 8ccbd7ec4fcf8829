#!/usr/bin/env bash
# Every figure users feel, each beside its baseline from the same run: builds Release, runs each
# benchmark ROUNDS times (default 3) and prints the median with the spread (min..max) over the rounds.
#   bash bench/run.sh [ROUNDS]
# The window rows need a display; without one they run under xvfb-run (software rendering).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
build=build-release
echo "building Release in $build/ (log: $build/build.log) ..."
mkdir -p "$build"
{ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJJ_BUILD_TESTS=OFF &&
  cmake --build "$build" -j "$(nproc)"; } > "$build/build.log" 2>&1 || { tail -20 "$build/build.log"; exit 1; }
b=$build/bench

field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }
xvfb() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1080x1920x24" "$@"; fi; }
# median and spread of the numbers on stdin
stats() { sort -g | awk '{ v[NR] = $1 } END { printf "%s|%s..%s", v[int((NR + 1) / 2)], v[1], v[NR] }'; }

declare -A series
add() { series[$1]+="$2"$'\n'; }
for ((r = 1; r <= rounds; r++)); do
  echo "round $r of $rounds ..."
  out=$("$b/bench_scene")
  add scene_engine "$(sed -n 's/^engine  wall *\([0-9.]*\).*/\1/p' <<<"$out")"
  add scene_bare "$(sed -n 's/^bare    wall *\([0-9.]*\).*/\1/p' <<<"$out")"
  add scene_ratio "$(sed -n 's/^ratio engine\/bare: wall \([0-9.]*\),.*/\1/p' <<<"$out")"
  out=$("$b/game_bench")
  add game_frame "$(sed -n 's/^ *whole frame *\([0-9.]*\) us.*/\1/p' <<<"$out")"
  add game_bare "$(sed -n 's/^ *triggers by overlap *\([0-9.]*\) us.*/\1/p' <<<"$out")"
  add game_ratio "$(sed -n 's/^ *frame \/ bare step *\([0-9.]*\) x.*/\1/p' <<<"$out")"
  add game_ratio_contacts "$(sed -n 's/^ *frame \/ bare, contacts *\([0-9.]*\) x.*/\1/p' <<<"$out")"
  out=$("$b/window_fps" --mode headless --frames 60000 2>/dev/null)
  add headless_x "$(field fps <<<"$out" | awk '{ printf "%.0f", $1 / 60 }')"
  add headless_us "$(field fps <<<"$out" | awk '{ printf "%.2f", 1e6 / $1 }')"
  out=$(xvfb "$b/window_fps" --mode empty --frames 1200 2>/dev/null)
  add empty_fps "$(field fps <<<"$out")"
  add empty_mb "$(field peak_rss_kb <<<"$out" | awk '{ printf "%.1f", $1 / 1024 }')"
  out=$(xvfb "$b/window_fps" --mode window --frames 1200 2>/dev/null)
  add window_fps "$(field fps <<<"$out")"
  add window_mb "$(field peak_rss_kb <<<"$out" | awk '{ printf "%.1f", $1 / 1024 }')"
  out=$("$b/start_bench" --app "$build/joltjar")
  add start_ms "$(field start_ms <<<"$out")"
  add start_base "$(field baseline_ms <<<"$out")"
done

s() { printf '%s' "${series[$1]}" | stats; }
med() { s "$1" | cut -d'|' -f1; }
spread() { s "$1" | cut -d'|' -f2; }
row() { printf '%-44s %12s %-18s %12s %-18s %s\n' "$@"; }
echo
echo "median (min..max) over $rounds rounds; load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
row "figure" "value" "spread" "baseline" "spread" "aim"
row "bench scene, engine per tick (us)" "$(med scene_engine)" "$(spread scene_engine)" \
  "$(med scene_bare)" "$(spread scene_bare)" "bare Bullet"
row "  engine / bare Bullet" "$(med scene_ratio)" "$(spread scene_ratio)" "" "" "at most 1.05"
row "game frame, bot playing (us)" "$(med game_frame)" "$(spread game_frame)" \
  "$(med game_bare)" "$(spread game_bare)" "bare step of its bodies, triggers by overlap"
row "  game frame / bare physics step" "$(med game_ratio)" "$(spread game_ratio)" "" "" "at most 1.15"
row "  the same, Bullet's trigger contacts" "$(med game_ratio_contacts)" "$(spread game_ratio_contacts)" "" "" \
  "(a floor that does more work)"
row "full app headless, bot playing (x real time)" "$(med headless_x)" "$(spread headless_x)" "" "" "at least 5000"
row "  the same, per frame (us)" "$(med headless_us)" "$(spread headless_us)" "" "" ""
row "window, bot playing, peak resident (MiB)" "$(med window_mb)" "$(spread window_mb)" \
  "$(med empty_mb)" "$(spread empty_mb)" "at most 40 (baseline: empty window)"
row "  window frames per second" "$(med window_fps)" "$(spread window_fps)" \
  "$(med empty_fps)" "$(spread empty_fps)" "as before (baseline: empty window)"
row "start to the first menu frame, drive (ms)" "$(med start_ms)" "$(spread start_ms)" \
  "$(med start_base)" "$(spread start_base)" "at most 10 (baseline: spawn cat)"
