#!/usr/bin/env bash
# The seeded headless race built for amd64 (run natively) against the same race
# built for arm64 (run under qemu-user), in turn, so both see the same machine:
# wall seconds, the race's own real-time factor (game seconds a wall second,
# from --report) and peak memory of each run, then the medians and the arm64 /
# amd64 wall ratio. The two races differ in their details from the first
# second (Bullet is built differently for each), not in their work.
#
#   bench/arm64_race.sh [runs] [game seconds]      (default 5 runs of 120 s)
# Needs build/brisklane and build-arm64/brisklane (scripts/test-arm64.sh).
# Environment: BL_BENCH_CPUS (taskset list, e.g. 8), BL_BENCH_SEED (default 3).
# Run by hand on a quiet machine; never in CI.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
seconds="${2:-120}"
qemu="$(command -v qemu-aarch64-static || command -v qemu-aarch64 || true)"
for need in build/brisklane build-arm64/brisklane "$qemu"; do
  [ -n "$need" ] && [ -x "$need" ] || { echo "arm64_race.sh: missing ${need:-qemu-aarch64-static}" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$runs" "$seconds" "${BL_BENCH_CPUS:-}" "${BL_BENCH_SEED:-3}" "$qemu" <<'PY'
import json, statistics, subprocess, sys

work, runs, seconds, cpus, seed, qemu = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6]
prefix = ["taskset", "-c", cpus] if cpus else []
builds = {"amd64": ["build/brisklane"], "arm64 (qemu)": [qemu, "build-arm64/brisklane"]}
rows = {name: [] for name in builds}
for i in range(runs + 1):  # the first round warms the caches and is not counted
    for name, game in builds.items():
        report = f"{work}/report.json"
        timed = subprocess.run(
            prefix + ["/usr/bin/time", "-f", "%e %M"] + game +
            ["--headless", "--scene", "7", "--autopilot", "--seed", seed, "--seconds", seconds,
             "--data-dir", f"{work}/data-{i}-{len(rows[name])}", "--report", report],
            capture_output=True, text=True, check=True)
        wall, peak_kb = timed.stderr.strip().splitlines()[-1].split()
        r = json.load(open(report))
        if i > 0:
            rows[name].append((float(wall), r["realTimeFactor"], int(peak_kb) / 1024))
print(f"{runs} runs each of {seconds} s of Winter, seed {seed}" + (f", cpus {cpus}" if cpus else ""))
print(f"{'build':14} {'wall s':>8} {'real-time x':>12} {'peak MiB':>9}")
for name, r in rows.items():
    print(f"{name:14} {statistics.median(w for w, _, _ in r):8.2f} {statistics.median(f for _, f, _ in r):12.1f} "
          f"{statistics.median(m for _, _, m in r):9.1f}")
ratios = [a[0] / n[0] for a, n in zip(rows["arm64 (qemu)"], rows["amd64"])]
print(f"arm64 / amd64 wall, pair by pair: median {statistics.median(ratios):.2f} "
      f"(min {min(ratios):.2f}, max {max(ratios):.2f})")
PY
