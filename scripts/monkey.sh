#!/usr/bin/env bash
# Long monkey: back-to-back `--monkey SECONDS` runs on seeds 1, 2, 3... for
# MINUTES of wall time (default 30), two at a time, each on its own data folder.
# Any run that does not end with status 0, or prints a sanitizer report, is a
# crash; its seed replays it. EXE defaults to build/brisklane (build-asan/brisklane
# for a sanitizer monkey).
#   scripts/monkey.sh [MINUTES] [EXE] [SECONDS_PER_RUN]
set -euo pipefail
cd "$(dirname "$0")/.."
MINUTES="${1:-30}"
EXE="${2:-build/brisklane}"
PER_RUN="${3:-600}"
[ -x "$EXE" ] || { echo "monkey.sh: no $EXE" >&2; exit 2; }
WORK="$(mktemp -d /tmp/bl-monkey.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}"
one() {  # seed
  local s="$1" err="$WORK/err$1" status=0
  timeout -s KILL 900 "$EXE" --monkey "$PER_RUN" --seed "$s" --data-dir "$WORK/d$s" \
    --report "$WORK/r$s.json" 2>"$err" >/dev/null || status=$?
  if [ "$status" -ne 0 ] || grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$err"; then
    cp "$err" "/tmp/bl-monkey-crash-seed$s.txt"
    echo "CRASH seed $s status $status (/tmp/bl-monkey-crash-seed$s.txt)"
  else
    echo "ok seed $s"
  fi
  rm -rf "$WORK/d$s" "$WORK/r$s.json" "$err"
}
end=$((SECONDS + MINUTES * 60))
seed=0 runs=0 crashes=0
while [ $SECONDS -lt $end ]; do
  a=$((seed + 1)) b=$((seed + 2)); seed=$b
  out="$( (one $a & one $b & wait) )"
  runs=$((runs + 2))
  crashes=$((crashes + $(grep -c '^CRASH' <<<"$out" || true)))
  grep '^CRASH' <<<"$out" || true
done
echo "monkey: $runs runs of $PER_RUN s (seeds 1..$seed) in $((SECONDS / 60)) min of wall time, $crashes crashes"
[ "$crashes" -eq 0 ]
