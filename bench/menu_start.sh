#!/usr/bin/env bash
# Cold start to an interactive main menu, in the window: starts the game N times
# on a fresh data folder under a private Xvfb (llvmpipe, two rasteriser threads,
# 1280x720) and prints, median and worst of N:
#   - the time from exec to the first main-menu frame on screen that takes
#     presses (read against the steady clock the game's start-up marks use),
#   - the whole process (start-up, one frame, shut-down),
#   - each start-up phase (the report's `startup` section), exec to main first,
#   - the frames after the first (a run of --seconds 1 each), so a start-up that
#     only pushes work past the first frame shows up as a late second frame.
#
#   bench/menu_start.sh [runs]        (default 10)
# Environment: BL_BENCH_DISPLAY (default :98), BL_BUILD (build dir),
#   BL_BENCH_CPUS (taskset list, e.g. 11-13), BL_BENCH_COLD_SHADERS=1 (an empty
#   Mesa shader cache for every run, as on a first launch; default: the user's
#   cache, warm after the first run).
# Run by hand on a quiet machine; never in CI.
set -euo pipefail
# shellcheck source=bench/bench_window.sh
. "$(dirname "$0")/bench_window.sh"
runs="${1:-10}"
bench_game
bench_window "${BL_BENCH_DISPLAY:-:98}" 1280x720

DISPLAY="$display" LP_NUM_THREADS=2 BRISKLANE_PRIVACY_URL=https://127.0.0.1:9/ \
  python3 - "$game" "$work" "$runs" "${BL_BENCH_CPUS:-}" "${BL_BENCH_COLD_SHADERS:-0}" <<'PY'
import json, os, shutil, statistics, subprocess, sys, time

game, work, runs, cpus, cold = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5] == "1"
prefix = ["taskset", "-c", cpus] if cpus else []

def run(extra):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    env = dict(os.environ)
    if cold:
        cache = os.path.join(work, "shader-cache")
        shutil.rmtree(cache, ignore_errors=True)
        env["MESA_SHADER_CACHE_DIR"] = cache
    report = os.path.join(work, "r.json")
    cmd = prefix + [game, "--windowed", "1280x720", "--data-dir", data, "--report", report] + extra
    t0 = time.monotonic()
    subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    t1 = time.monotonic()
    r = json.load(open(report))
    return t0, t1, r["startup"]

# taskset's own exec is part of "exec to main" when pinned: measure it apart.
def taskset_cost():
    if not prefix:
        return 0.0
    costs = []
    for _ in range(5):
        t0 = time.monotonic()
        subprocess.run(prefix + ["true"], check=True)
        costs.append(time.monotonic() - t0)
    return statistics.median(costs)

pin = taskset_cost()
phases, firsts, wholes, order = {}, [], [], []
for _ in range(runs):
    t0, t1, s = run(["--until-scene", "0"])
    marks = s["phases"]
    main_at = s["mainAt"]
    rows = [("exec to main", (main_at - t0 - pin) * 1000)] + [(m["phase"], m["tookMs"]) for m in marks[1:]]
    for name, ms in rows:
        if name not in phases:
            order.append(name)
        phases.setdefault(name, []).append(ms)
    firsts.append((main_at + marks[-1]["atMs"] / 1000 - t0 - pin) * 1000)
    wholes.append((t1 - t0 - pin) * 1000)

after = []
for _ in range(max(3, runs // 3)):
    _, _, s = run(["--seconds", "1"])
    after.append(s["framesAfterMs"])

print(f"{'phase':32s} {'median ms':>10s} {'worst ms':>9s}")
for name in order:
    v = phases[name]
    print(f"{name:32s} {statistics.median(v):10.1f} {max(v):9.1f}")
print()
print(f"exec to interactive main menu:  median {statistics.median(firsts):.0f} ms, worst {max(firsts):.0f} ms")
print(f"whole process (until-scene 0):  median {statistics.median(wholes):.0f} ms, worst {max(wholes):.0f} ms")
second = [a[0] for a in after if a]
rest = [x for a in after for x in a[1:]]
if second:
    print(f"second frame after it:          median {statistics.median(second):.1f} ms, worst {max(second):.1f} ms")
if rest:
    print(f"frames 3..31:                   median {statistics.median(rest):.1f} ms, worst {max(rest):.1f} ms")
print(f"({runs} runs, {'cold' if cold else 'warm'} Mesa shader cache{', cpus ' + cpus if cpus else ''};"
      f" goal: under 200 ms to an interactive main menu)")
PY
