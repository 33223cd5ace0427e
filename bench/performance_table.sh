#!/usr/bin/env bash
# The game's performance figures in one run, a section per kind:
#   render    the window race on every ground at high and automatic quality,
#             1280x720 and 1920x1080: frame rate, render scale, draws,
#             triangles, resident memory (bench/render_grid.py)
#   memory    resident memory of the headless race, the races, the main menu
#             and the garage (bench/memory_table.py)
#   headless  the headless race beside the peer's and its cost against race
#             length and cars (bench/headless_table.sh)
#
#   bench/performance_table.sh [section...]        (default: every section)
# Environment: BL_BUILD (build folder), BL_BENCH_CPUS (taskset list, e.g.
# 12-14, to pin every run); each section's own settings are in its script.
# Half an hour or more on a loaded machine: run by hand, never in CI.
# A new kind of figure is one more line in `sections` and one in `run_section`.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sections=(render memory headless)

run_section() {
  case "$1" in
    render) python3 "$here/render_grid.py" ;;
    memory) python3 "$here/memory_table.py" ;;
    headless) "$here/headless_table.sh" ;;
    *) echo "no section '$1' (the sections: ${sections[*]})" >&2; return 2 ;;
  esac
}

wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=("${sections[@]}")
for s in "${wanted[@]}"; do
  case " ${sections[*]} " in *" $s "*) ;; *) echo "no section '$s' (the sections: ${sections[*]})" >&2; exit 2 ;; esac
done
echo "brisklane $(git -C "$here/.." rev-parse --short HEAD 2>/dev/null || echo '?'), $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg)${BL_BENCH_CPUS:+, cores $BL_BENCH_CPUS}"
for s in "${wanted[@]}"; do
  echo
  echo "== $s"
  run_section "$s"
done
