#!/usr/bin/env python3
"""The window race on every ground at each quality and window size: frame rate,
render scale, draws, triangles and resident memory, one row a run.

Each run is a race on autopilot (seed 1) under a private Xvfb with Mesa's
llvmpipe on LP_NUM_THREADS threads (default 2). The row prints the report's
`render` section (median and 5th-percentile frame rate from every frame's cost,
draws and triangles a frame), the render scale the run ended at and the lowest
it drew at (from the frame trace), and resident memory: the steady VmRSS and
the peak VmHWM (bench/resident_memory.py).

    bench/render_grid.py [--build DIR] [--seconds S] [--qualities high automatic]
                         [--sizes 1280x720 1920x1080] [--grounds winter ...] [--repeat N]
Environment: BL_BENCH_DISPLAY (default :95), BL_BENCH_CPUS (taskset list, e.g.
12-14, to pin every run), LP_NUM_THREADS (default 2).
"""
import argparse
import csv
import json
import os
import subprocess
import sys
import tempfile
import time

from resident_memory import measure

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GROUNDS = (("winter", 7), ("autumn", 8), ("spring", 9), ("summer", 10))


def lowest_scale(trace):
    """The lowest render scale of the frames past warm-up, or None."""
    try:
        with open(trace, newline="") as f:
            scales = [float(r["renderScale"]) for r in csv.DictReader(f) if r["warmup"] == "0"]
        return min(scales) if scales else None
    except (OSError, KeyError, ValueError):
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.environ.get("BL_BUILD", os.path.join(HERE, "build")))
    parser.add_argument("--seconds", default="30", help="game seconds of each race")
    parser.add_argument("--qualities", nargs="+", default=["high", "automatic"])
    parser.add_argument("--sizes", nargs="+", default=["1280x720", "1920x1080"])
    parser.add_argument("--grounds", nargs="+", default=[g for g, _ in GROUNDS])
    parser.add_argument("--repeat", type=int, default=1, help="runs of each row")
    args = parser.parse_args()
    game = os.path.join(args.build, "brisklane")
    if not os.access(game, os.X_OK):
        sys.exit(f"no {game}: build first (scripts/build.sh)")

    display = os.environ.get("BL_BENCH_DISPLAY", ":95")
    widest = max(int(s.split("x")[0]) for s in args.sizes)
    tallest = max(int(s.split("x")[1]) for s in args.sizes)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{widest}x{tallest}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    pin = ["taskset", "-c", os.environ["BL_BENCH_CPUS"]] if os.environ.get("BL_BENCH_CPUS") else []
    env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS=os.environ.get("ALSOFT_DRIVERS", "null"),
               LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2"))
    print(f"{'ground':<8} {'size':<10} {'quality':<10} {'medianFps':>9} {'p5Fps':>7} {'scale':>5} {'lowest':>6} "
          f"{'draws':>6} {'triangles':>9} {'VmRSS MB':>9} {'VmHWM MB':>9}", flush=True)
    try:
        for size in args.sizes:
            for quality in args.qualities:
                for ground, scene in GROUNDS:
                    if ground not in args.grounds or not os.path.exists(os.path.join(HERE, "data", f"{ground}.json")):
                        continue
                    for _ in range(args.repeat):
                        with tempfile.TemporaryDirectory() as work:
                            report, trace = os.path.join(work, "r.json"), os.path.join(work, "trace.csv")
                            cmd = pin + [game, "--scene", str(scene), "--seconds", args.seconds, "--seed", "1",
                                         "--autopilot", "--windowed", size, "--quality", quality,
                                         "--data-dir", os.path.join(work, "data"), "--report", report]
                            rss, peak = measure(cmd, dict(env, BL_FRAME_TRACE=trace))
                            try:
                                with open(report) as f:
                                    r = json.load(f)["render"]
                            except (OSError, ValueError, KeyError) as e:
                                print(f"{ground:<8} {size:<10} {quality:<10} no report ({e})", flush=True)
                                continue
                            low = lowest_scale(trace)
                            print(f"{ground:<8} {size:<10} {quality:<10} {r['medianFps']:9.1f} {r['p5Fps']:7.1f} "
                                  f"{r['renderScale']:5.2f} {low if low is not None else float('nan'):6.2f} "
                                  f"{r['drawCallsPerFrame']:6.0f} {r['trianglesPerFrame']:9.0f} {rss:9.1f} {peak:9.1f}",
                                  flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
