#!/usr/bin/env bash
# The windowed race on a phone's screen against the desktop's: the Winter race
# with the autopilot at 2400x1080 (a 20:9 phone, with and without a 100 px
# notch) and at 1280x720, automatic quality from a fresh store, on Mesa's
# llvmpipe with two rasteriser threads under a private Xvfb. The sizes take
# turns, so a load that comes and goes on the machine falls on each alike.
#
#   bench/phone_window.sh [seconds-of-race] [rounds]     (default 30 and 3)
# Environment: BL_BENCH_DISPLAY (default :96), BL_BENCH_CPUS (taskset list),
# BL_BUILD (build dir).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/bench_window.sh
. "$here/bench/bench_window.sh"
seconds="${1:-30}"
rounds="${2:-3}"
bench_game
bench_window "${BL_BENCH_DISPLAY:-:96}" 2400x1080
pin=()
[ -n "${BL_BENCH_CPUS:-}" ] && pin=(taskset -c "$BL_BENCH_CPUS")

# name, window, extra flags
runs=("1280x720|1280x720|" "2400x1080|2400x1080|" "2400x1080 notch|2400x1080|--safe-area 100,0,0,0")
printf '%-16s %5s %8s %8s %8s %8s %-8s %6s\n' size round medianFps p5Fps worstMs loopFps quality scale
for ((round = 1; round <= rounds; round++)); do
  for run in "${runs[@]}"; do
    IFS='|' read -r name size flags <<<"$run"
    rm -rf "$work/data"
    # shellcheck disable=SC2086
    DISPLAY="$display" LP_NUM_THREADS=2 "${pin[@]}" "$game" --scene 7 --autopilot --seconds "$seconds" --seed 1 \
      --windowed "$size" --quality automatic --data-dir "$work/data" --report "$work/r.json" $flags \
      >/dev/null 2>&1 || true
    python3 - "$work/r.json" "$name" "$round" <<'PY'
import json, sys
name, rnd = sys.argv[2], sys.argv[3]
try:
    r = json.load(open(sys.argv[1]))["render"]
except Exception as e:
    print(f"{name:<16} {rnd:>5} no report ({e})")
    sys.exit(0)
print(f"{name:<16} {rnd:>5} {r['medianFps']:8.1f} {r['p5Fps']:8.1f} {r['worstFrameMs']:8.1f} "
      f"{r['medianLoopFps']:8.1f} {r['quality']:<8} {r['renderScale']:6.2f}")
PY
  done
done
