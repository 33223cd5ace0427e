#!/usr/bin/env bash
# Paired frame-rate comparison of two builds: runs the same windowed scene
# with each in turn (A B A B ...) so the machine's load falls on both alike,
# and prints medianFps / p5Fps of every run and the medians of each side, and
# the CPU of Mesa's rasteriser threads a frame (steadier under load than fps).
# Both draw the same frames when they know BL_FRAME_STEP.
#
#   bench/render_ab.sh OLD_BINARY NEW_BINARY [scene] [seconds] [pairs] [-- extra flags]
# Environment: BL_BENCH_DISPLAY (default :97), BL_BENCH_CPUS (taskset list).
set -euo pipefail
old="$1" new="$2" scene="${3:-7}" seconds="${4:-15}" pairs="${5:-3}"
shift $(( $# < 5 ? $# : 5 ))
[ "${1:-}" = "--" ] && shift
# shellcheck source=bench/bench_window.sh
. "$(dirname "$0")/bench_window.sh"
bench_window "${BL_BENCH_DISPLAY:-:97}" 1280x720
pin=()
[ -n "${BL_BENCH_CPUS:-}" ] && pin=(taskset -c "$BL_BENCH_CPUS")
flags=(--scene "$scene" --seconds "$seconds" --seed 1 --windowed 1280x720 --autopilot)
for ((i = 0; i < pairs; i++)); do
  for side in A B; do
    bin="$old"; [ "$side" = B ] && bin="$new"
    rm -rf "$work/data"
    # The same frames in both (BL_FRAME_STEP), and the rasteriser threads' CPU
    # read from /proc while it runs: on a loaded machine wall-clock fps swings
    # far more than the CPU a frame costs.
    BL_FRAME_STEP=0.0166667 DISPLAY="$display" LP_NUM_THREADS=2 "${pin[@]}" "$bin" "${flags[@]}" \
      --data-dir "$work/data" --report "$work/$side$i.json" "$@" >/dev/null 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
      for t in /proc/"$pid"/task/*; do
        case "$(cat "$t/comm" 2>/dev/null)" in llvmpipe*) echo "${t##*/} $(cut -d' ' -f14,15 "$t/stat" 2>/dev/null)" ;; esac
      done >>"$work/$side$i.cpu"
      sleep 0.3
    done
    wait "$pid" || true
  done
done
python3 - "$work" "$pairs" <<'PY'
import json, os, statistics, sys
work, pairs = sys.argv[1], int(sys.argv[2])
for side in "AB":
    rows = []
    for i in range(pairs):
        try:
            rows.append(json.load(open(f"{work}/{side}{i}.json"))["render"])
        except Exception:
            pass
    if not rows:
        print(side, "no reports"); continue
    med = [r["medianFps"] for r in rows]; p5 = [r["p5Fps"] for r in rows]
    raster = []
    for i in range(pairs):
        best = {}
        try:
            for line in open(f"{work}/{side}{i}.cpu"):
                p = line.split()
                if len(p) == 3:
                    best[p[0]] = max(best.get(p[0], 0), int(p[1]) + int(p[2]))
            frames = json.load(open(f"{work}/{side}{i}.json"))["render"]["frames"]
            raster.append(1000.0 * sum(best.values()) / os.sysconf("SC_CLK_TCK") / frames)
        except (OSError, ValueError, KeyError, ZeroDivisionError):
            pass
    print(f"{side}: medianFps {' '.join(f'{x:.1f}' for x in med)} (median {statistics.median(med):.1f}); "
          f"p5Fps {' '.join(f'{x:.1f}' for x in p5)} (median {statistics.median(p5):.1f}); "
          f"present {statistics.median(r['passMs']['present'] for r in rows):.1f} ms; "
          f"rasteriser CPU {' '.join(f'{x:.1f}' for x in raster)} ms a frame; "
          f"draws {statistics.median(r['drawCallsPerFrame'] for r in rows):.0f}, "
          f"triangles {statistics.median(r['trianglesPerFrame'] for r in rows):.0f}")
PY
