#!/usr/bin/env bash
# Paired cost of two revisions: the CPU of a fresh Release build and the wall
# time of a whole headless race, each side in turn (A B A B ...) so the load of
# a shared machine falls on both alike. Prints every run, the median and range
# of each side, and the median of the per-pair ratios B/A.
#
#   bench/build_and_race.sh OLD_REV NEW_REV [build_pairs] [race_pairs]
#                                             (defaults 3 and 20; 0 build pairs:
#                                              one uncounted build a side, races only)
# Each revision is exported with `git archive` into a scratch folder, so the
# working tree is never touched. A fresh build is what a new machine does: a new
# build folder, ccache bypassed (CCACHE_DISABLE=1) and CCACHE_BASEDIR unset (so
# the precompiled headers take their fresh-machine default); only
# `cmake --build` is timed, not the configure. The race is the usual seeded
# headless Winter race to the finish screen, on a fresh data folder each run.
# Environment: BL_BENCH_JOBS (build jobs, default 6), BL_BENCH_KEEP=1 keeps the
# scratch folder. About two minutes a build pair at -j6: run by hand, never in CI.
set -euo pipefail
old="${1:?usage: build_and_race.sh OLD_REV NEW_REV [build_pairs] [race_pairs]}"
new="${2:?usage: build_and_race.sh OLD_REV NEW_REV [build_pairs] [race_pairs]}"
build_pairs="${3:-3}" race_pairs="${4:-20}" jobs="${BL_BENCH_JOBS:-6}"
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
[ "${BL_BENCH_KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
unset CCACHE_BASEDIR
export CCACHE_DISABLE=1 ALSOFT_DRIVERS=null

for side in A B; do
  rev="$old"; [ "$side" = B ] && rev="$new"
  mkdir -p "$work/$side/src"
  git -C "$repo" archive "$rev" | tar -x -C "$work/$side/src"
  echo "$side = $rev ($(git -C "$repo" rev-parse --short "$rev"))"
done

# One fresh build; appends "user sys wall" (seconds) to $work/$side.build.
fresh_build() {
  local side="$1" tree="$work/$1/src" dir="$work/$1/build"
  rm -rf "$dir"
  cmake -S "$tree" -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  /usr/bin/time -f "%U %S %e" -o "$work/time" cmake --build "$dir" -j "$jobs" >/dev/null
  cat "$work/time" >>"$work/$side.build"
}

# One race; appends "wall gameSeconds" to $work/$side.race.
race() {
  local side="$1" data="$work/$1/data"
  rm -rf "$data"
  # A race takes well under a second: time's 10 ms steps would hide the change.
  local start="$EPOCHREALTIME"
  "$work/$side/build/brisklane" --headless --scene 7 --autopilot --seed 3 --until-scene 11 --seconds 400 \
    --data-dir "$data" --report "$work/report.json" >/dev/null 2>&1
  local end="$EPOCHREALTIME"
  python3 -c 'import json, sys; print(float(sys.argv[2]) - float(sys.argv[1]), json.load(open(sys.argv[3]))["gameSeconds"])' \
    "$start" "$end" "$work/report.json" >>"$work/$side.race"
}

for ((i = 0; i < build_pairs; i++)); do
  for side in A B; do
    fresh_build "$side"
    echo "build $side $((i + 1)): $(tail -1 "$work/$side.build") (user sys wall)"
  done
done
# With no build pairs asked for, build each side once, uncounted, for the races.
if [ "$build_pairs" = 0 ]; then
  for side in A B; do fresh_build "$side"; done
  rm -f "$work/A.build" "$work/B.build"
fi
for ((i = 0; i < race_pairs; i++)); do
  for side in A B; do race "$side"; done
done

python3 - "$work" <<'PY'
import os, statistics, sys
work = sys.argv[1]
def rows(name):
    return [[float(x) for x in line.split()] for line in open(f"{work}/{name}")]
def show(label, a, b, digits=2):
    ratios = [y / x for x, y in zip(a, b) if x > 0]
    for side, v in (("A", a), ("B", b)):
        print(f"{label} {side}: median {statistics.median(v):8.{digits}f}  min {min(v):8.{digits}f}  max {max(v):8.{digits}f}")
    print(f"{label} B/A: median {statistics.median(ratios):8.3f}  min {min(ratios):8.3f}  max {max(ratios):8.3f}")
if os.path.exists(f"{work}/A.build"):
    ba, bb = rows("A.build"), rows("B.build")
    show("build CPU s (user+sys)", [r[0] + r[1] for r in ba], [r[0] + r[1] for r in bb])
    show("build wall s          ", [r[2] for r in ba], [r[2] for r in bb])
ra, rb = rows("A.race"), rows("B.race")
show("race wall s           ", [r[0] for r in ra], [r[0] for r in rb], 3)
# A change that alters the seeded race changes its length: compare per game second too.
show("race wall ms / game s ", [1000 * r[0] / r[1] for r in ra], [1000 * r[0] / r[1] for r in rb], 3)
print("race game seconds: A", sorted({round(r[1], 2) for r in ra}), "B", sorted({round(r[1], 2) for r in rb}))
PY
