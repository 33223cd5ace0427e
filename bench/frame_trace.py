#!/usr/bin/env python3
"""Where the slow frames of a window run fall, from its frame trace.

    BL_FRAME_TRACE=trace.csv build/brisklane --scene 7 --seconds 30 --autopilot ...
    bench/frame_trace.py trace.csv [--spikes]

Prints one row a second of the run (frames, median and worst cost, frames
over 1/60 s, draws, triangles, uploads, particles, render scale and the
median of each pass), then, with --spikes, every frame that cost well over
its neighbours (1.6 times their median and 5 ms more) with its passes.
Warm-up frames (the first of each scene) are left out of the rows.
"""
import csv
import statistics
import sys

BUDGET_MS = 1000.0 / 60.0


def load(path):
    with open(path, newline="") as f:
        return [{k: float(v) for k, v in row.items()} for row in csv.DictReader(f)]


def pass_columns(rows):
    return [k for k in rows[0] if k.endswith("Ms") and k not in ("costMs", "loopMs", "stepMs")] if rows else []


def per_second(rows):
    passes = pass_columns(rows)
    seconds = {}
    for r in rows:
        if not r["warmup"]:
            seconds.setdefault(int(r["atSeconds"]), []).append(r)
    print(f"{'s':>4} {'frames':>6} {'median':>7} {'worst':>6} {'slow':>5} {'draws':>6} {'tris':>7} {'upl':>4} "
          f"{'part':>5} {'scale':>5}  passes (median ms)")
    for s, frames in sorted(seconds.items()):
        cost = [f["costMs"] for f in frames]
        med = lambda key: statistics.median(f[key] for f in frames)  # noqa: E731
        cells = " ".join(f"{p[:-2]}={med(p):.1f}" for p in passes if med(p) >= 0.05)
        print(f"{s:4d} {len(frames):6d} {statistics.median(cost):7.1f} {max(cost):6.1f} "
              f"{sum(c > BUDGET_MS for c in cost):5d} {med('drawCalls'):6.0f} {med('triangles'):7.0f} "
              f"{sum(f['uploads'] for f in frames):4.0f} {med('particles'):5.0f} {med('renderScale'):5.2f}  {cells}")


def spikes(rows):
    passes = pass_columns(rows)
    print("\nframes well over their neighbours:")
    for i, r in enumerate(rows):
        near = [x["costMs"] for x in rows[max(0, i - 8):i] + rows[i + 1:i + 9]]
        if len(near) < 4:
            continue
        base = statistics.median(near)
        if r["costMs"] > 1.6 * base and r["costMs"] > base + 5:
            cells = " ".join(f"{p[:-2]}={r[p]:.1f}" for p in passes if r[p] >= 0.5)
            print(f"  frame {int(r['frame'])} at {r['atSeconds']:.2f} s{' (warm-up)' if r['warmup'] else ''}: "
                  f"{r['costMs']:.1f} ms against {base:.1f}, step {r['stepMs']:.1f}, uploads {int(r['uploads'])}, "
                  f"shadow map {'drawn' if r['shadowDrawn'] else 'reused'} | {cells}")


def main(argv):
    if len(argv) < 2 or argv[1].startswith("-"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        rows = load(argv[1])
    except (OSError, ValueError, KeyError) as e:
        print(f"{argv[1]}: not a frame trace ({e})", file=sys.stderr)
        return 1
    if not rows:
        print(f"{argv[1]}: no frames", file=sys.stderr)
        return 1
    per_second(rows)
    if "--spikes" in argv[2:]:
        spikes(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
