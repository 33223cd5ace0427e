#!/usr/bin/env bash
# Headless figures in one run:
#  1. the whole Winter race with start-up (seed 3, my car on autopilot, to the
#     finish screen) beside SuperTuxKart's headless three-lap race on
#     snowmountain with four karts, the two run in turn (A B A B ...) so the
#     load of a shared machine falls on both alike: wall, CPU and peak memory,
#     medians, and the median of the ratios pair by pair;
#  2. how the cost grows with the length of a race (60, 120, 240 s of game time;
#     my car left unsteered, so the race is still on at 240 s) and with the
#     number of cars (4, 8, 16 over 120 s on autopilot; the extra enemies start
#     behind the grid, the hidden --cars flag). Each row is the median of its
#     runs, less the start-up (a run of 0.02 s), per game second and per car.
#
#   bench/headless_table.sh [pairs]            (default 5 pairs, 3 runs a table row)
# Environment: BL_BUILD (build folder), BL_BENCH_CPUS (taskset list, e.g. 13, to
# pin every run), BL_BENCH_ROWS (runs a table row), BL_PEER (the peer's command;
# default /usr/games/supertuxkart; "none" leaves it out). The peer comes from
# Debian's package supertuxkart. A few minutes on one core: run by hand, never in CI.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="${BL_BUILD:-$here/build}/brisklane"
[ -x "$game" ] || { echo "no $game: build first (scripts/build.sh)" >&2; exit 1; }
pairs="${1:-5}" rows="${BL_BENCH_ROWS:-3}"
peer="${BL_PEER:-/usr/games/supertuxkart}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null DISPLAY="${DISPLAY:-:99}" BRISKLANE_DATA="${BRISKLANE_DATA:-$here/data}"
pin=()
[ -n "${BL_BENCH_CPUS:-}" ] && pin=(taskset -c "$BL_BENCH_CPUS")
if [ "$peer" != none ] && [ ! -x "$peer" ]; then
  echo "no $peer (apt install supertuxkart, or BL_PEER=none): our race alone" >&2
  peer=none
fi

# One run; appends "wall user sys peakKiB" to $1. The rest is the command.
timed() {
  local out="$1"
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "${pin[@]}" "$@" >/dev/null 2>&1 || true
  cat "$work/time" >>"$out"
}

ours() {
  rm -rf "$work/data"
  timed "$1" "$game" --headless --data-dir "$work/data" "${@:2}"
}

race=(--scene 7 --autopilot --seed 3 --until-scene 11 --seconds 400)
peer_race=(--no-graphics --no-sound --profile-laps=3 --numkarts=4 --track=snowmountain)
ours "$work/warm" "${race[@]}"
[ "$peer" != none ] && HOME="$work/peer-home" timed "$work/warm" "$peer" "${peer_race[@]}"
for ((i = 0; i < pairs; i++)); do
  ours "$work/race.ours" "${race[@]}"
  [ "$peer" != none ] && HOME="$work/peer-home" timed "$work/race.peer" "$peer" "${peer_race[@]}"
done

for ((i = 0; i < rows; i++)); do
  ours "$work/startup" --scene 7 --seed 3 --seconds 0.02
  for s in 60 120 240; do ours "$work/length.$s" --scene 7 --seed 3 --seconds "$s"; done
  for n in 4 8 16; do ours "$work/cars.$n" --scene 7 --seed 3 --autopilot --seconds 120 --cars "$n"; done
done

python3 - "$work" "$pairs" <<'PY'
import os, statistics, sys
work, pairs = sys.argv[1], int(sys.argv[2])
def rows(name):
    path = f"{work}/{name}"
    return [[float(x) for x in line.split()] for line in open(path)] if os.path.exists(path) else []
med = statistics.median
ours, peer = rows("race.ours"), rows("race.peer")
print(f"Winter race with start-up, seed 3, {pairs} runs" + (" each, in turn with the peer" if peer else ""))
print(f"{'':28}{'wall s':>9}{'cpu s':>9}{'peak MiB':>10}")
def line(label, r):
    print(f"{label:28}{med(x[0] for x in r):9.3f}{med(x[1] + x[2] for x in r):9.3f}{med(x[3] for x in r) / 1024:10.1f}")
line("brisklane", ours)
if peer:
    line("SuperTuxKart (snowmountain)", peer)
    ratio = [p[0] / o[0] for o, p in zip(ours, peer) if o[0] > 0]
    cpu = [(p[1] + p[2]) / (o[1] + o[2]) for o, p in zip(ours, peer) if o[1] + o[2] > 0]
    print(f"{'peer / ours, pair by pair':28}{med(ratio):9.2f}{med(cpu):9.2f}   (wall min {min(ratio):.2f}, max {max(ratio):.2f})")

start = med(x[1] + x[2] for x in rows("startup"))
print(f"\nCost against length and cars (cpu s, medians; start-up {start:.3f} s taken off)")
print(f"{'run':26}{'cpu s':>8}{'race cpu s':>12}{'ms / game s':>13}{'ms / car-s':>12}{'car pairs':>11}{'peak MiB':>10}")
def row(label, name, seconds, cars):
    r = rows(name)
    if not r:
        return
    cpu = med(x[1] + x[2] for x in r)
    net = max(cpu - start, 0.0)
    print(f"{label:26}{cpu:8.3f}{net:12.3f}{1000 * net / seconds:13.2f}{1000 * net / seconds / cars:12.3f}"
          f"{cars * (cars - 1) // 2:11d}{med(x[3] for x in r) / 1024:10.1f}")
for s in (60, 120, 240):
    row(f"{s} s, 4 cars (unsteered)", f"length.{s}", s, 4)
for n in (4, 8, 16):
    row(f"120 s, {n} cars (autopilot)", f"cars.{n}", 120, n)
PY
