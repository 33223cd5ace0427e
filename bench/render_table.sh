#!/usr/bin/env bash
# Frame rate in the window: runs the race on every ground that has data and
# the menus at 1280x720 on Mesa's llvmpipe with two rasteriser threads under a
# private Xvfb, and prints one row a scene from the report's `render` section.
#
#   bench/render_table.sh [seconds-of-race]        (default 30)
# Environment: BL_BENCH_DISPLAY (default :97), BL_BENCH_CPUS (taskset list, e.g.
# 2-5, to pin the run), BL_BENCH_QUALITY (passed as --quality), BL_BUILD (build dir),
# BL_BENCH_SIZE (default 1280x720), BL_BENCH_REPEAT (runs a scene, default 1).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/bench_window.sh
. "$here/bench/bench_window.sh"
seconds="${1:-30}"
size="${BL_BENCH_SIZE:-1280x720}"
repeat="${BL_BENCH_REPEAT:-1}"
bench_game
bench_window "${BL_BENCH_DISPLAY:-:97}" "$size"

pin=()
[ -n "${BL_BENCH_CPUS:-}" ] && pin=(taskset -c "$BL_BENCH_CPUS")
extra=()
[ -n "${BL_BENCH_QUALITY:-}" ] && extra=(--quality "$BL_BENCH_QUALITY")

# name, scene, seconds, extra flags
runs=()
for ground in winter:7 autumn:8 spring:9 summer:10; do
  [ -f "$here/data/${ground%%:*}.json" ] && runs+=("${ground%%:*} race|${ground##*:}|$seconds|--autopilot")
done
runs+=("main menu|0|8|")
# The car-choice scene is the garage once its folder has code.
compgen -G "$here/src/garage/*.cpp" >/dev/null && runs+=("garage|5|8|")

printf '%-14s %8s %8s %8s %8s %7s %8s  %s\n' scene medianFps p5Fps worstMs loopFps draws triangles "passes (ms a frame)"
for run in "${runs[@]}"; do
  IFS='|' read -r name scene secs flags <<<"$run"
  for ((i = 1; i <= repeat; i++)); do
    rm -rf "$work/data"
    # shellcheck disable=SC2086
    DISPLAY="$display" LP_NUM_THREADS=2 "${pin[@]}" "$game" --scene "$scene" --seconds "$secs" --seed 1 \
      --windowed "$size" --data-dir "$work/data" --report "$work/r.json" "${extra[@]}" $flags >/dev/null 2>&1 || true
    python3 - "$work/r.json" "$name" <<'PY'
import json, sys
try:
    r = json.load(open(sys.argv[1]))["render"]
except Exception as e:
    print(f"{sys.argv[2]:<14} no report ({e})")
    sys.exit(0)
passes = " ".join(f"{k}={v:.1f}" for k, v in r.get("passMs", {}).items() if v >= 0.05)
print(f"{sys.argv[2]:<14} {r['medianFps']:8.1f} {r['p5Fps']:8.1f} {r['worstFrameMs']:8.1f} {r['medianLoopFps']:8.1f} "
      f"{r['drawCallsPerFrame']:7.0f} {r['trianglesPerFrame']:8.0f}  {passes}")
PY
  done
done
