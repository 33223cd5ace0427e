#!/usr/bin/env bash
# Cold start to an interactive main menu, in the window: starts the game N times
# on a fresh data folder under a private Xvfb (llvmpipe, two rasteriser threads)
# and prints the report's firstFrameWallSeconds (from the start of the run to the
# first main-menu frame presented) and the whole process's wall time (start-up,
# one frame, shut-down), median and worst of N.
#
#   bench/menu_start.sh [runs]        (default 10)
# Environment: BL_BENCH_DISPLAY (default :98), BL_BUILD (build dir).
set -euo pipefail
# shellcheck source=bench/bench_window.sh
. "$(dirname "$0")/bench_window.sh"
runs="${1:-10}"
bench_game
bench_window "${BL_BENCH_DISPLAY:-:98}" 1280x720

first=()
whole=()
for i in $(seq "$runs"); do
  rm -rf "$work/data"
  t0=$(date +%s%N)
  DISPLAY="$display" LP_NUM_THREADS=2 BRISKLANE_PRIVACY_URL=https://127.0.0.1:9/ \
    "$game" --windowed 1280x720 --until-scene 0 --data-dir "$work/data" --report "$work/r.json" \
    >/dev/null 2>&1
  t1=$(date +%s%N)
  first+=("$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['firstFrameWallSeconds'])" "$work/r.json")")
  whole+=("$(python3 -c "print(($t1 - $t0) / 1e9)")")
done
python3 - "${first[*]}" "${whole[*]}" <<'PY'
import statistics, sys
first = [float(x) for x in sys.argv[1].split()]
whole = [float(x) for x in sys.argv[2].split()]
print(f"main menu on screen: median {statistics.median(first) * 1000:.0f} ms, worst {max(first) * 1000:.0f} ms")
print(f"whole process:       median {statistics.median(whole) * 1000:.0f} ms, worst {max(whole) * 1000:.0f} ms")
print(f"({len(first)} runs; goal: at most 500 ms to an interactive main menu)")
PY
