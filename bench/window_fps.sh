#!/usr/bin/env bash
# Frames per second of the windowed app in the game scene under Xvfb at 540x960 (software rendering: the
# window picks SDL's own rasteriser when OpenGL would run on the CPU; the opengl line forces Mesa's
# llvmpipe, the software line asks for SDL's rasteriser outright, skipping the OpenGL probe), and the
# peak resident memory, windowed and headless. Each line is one process (bench/window_fps.cpp):
# window plays (a swipe every 2.5 s), window-idle keeps the opening roster of characters on show,
# window-nodev plays without the developer's window (what the closed one costs is window against it),
# window-dev plays with it open (F1) on its stats tab.
# The empty window is the baseline measured in the same run: what clearing and showing a 540x960 frame
# costs here, whatever the app draws.
#   bench/window_fps.sh [FRAMES]      (after cmake --build build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench/window_fps
frames=${1:-1200}
[ -x "$bin" ] || { echo "build first: cmake --build build --target window_fps" >&2; exit 1; }
xvfb() { xvfb-run -a -s "-screen 0 1080x1920x24" "$@"; }

run() { "$@" 2>/dev/null | grep '^mode='; }
results=()
for mode in empty window paced; do results+=("$(run xvfb "$bin" --mode "$mode" --frames "$frames")"); done
results+=("$(run xvfb "$bin" --mode window --idle --frames "$frames")")
results+=("$(run xvfb "$bin" --mode window --no-devwindow --frames "$frames")")
results+=("$(run xvfb "$bin" --mode window --devwindow --frames "$frames")")
results+=("$(SDL_RENDER_DRIVER=opengl run xvfb "$bin" --mode window --frames "$frames")")
results+=("$(SDL_RENDER_DRIVER=software run xvfb "$bin" --mode window --frames "$frames")")
results+=("$(run "$bin" --mode headless --frames "$frames")")

field() { sed -n "s/.*$2=\([^ ]*\).*/\1/p" <<<"$1"; }
printf '%-12s %-9s %8s %10s %8s %10s\n' mode driver fps median_ms p95_ms peak_MB
for r in "${results[@]}"; do
  printf '%-12s %-9s %8s %10s %8s %10s\n' "$(field "$r" mode)" "$(field "$r" driver)" "$(field "$r" fps)" \
    "$(field "$r" median_ms)" "$(field "$r" p95_ms)" "$(awk -v kb="$(field "$r" peak_rss_kb)" 'BEGIN { printf "%.1f", kb / 1024 }')"
done
empty=$(field "${results[0]}" fps)
game=$(field "${results[1]}" fps)
awk -v g="$game" -v e="$empty" 'BEGIN { printf "game scene / empty window frame rate: %.2f\n", g / e }'
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"
