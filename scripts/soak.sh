#!/usr/bin/env bash
# Sanitizer soak: RACES whole races back to back (default 100), each its own
# headless autopilot run of the AddressSanitizer + UBSan build on one data
# folder (the money adds up as a player's would), grounds in turn, seeds 1..N.
# Fails on any sanitizer report or a run that does not end cleanly; prints
# the reports counted and each race's peak RSS (first, last, largest). Then
# the store-values table (every stored key at every extreme, each through a
# race, the finish, the menus and the garage) under the same build.
#   scripts/soak.sh [RACES]          (SKIP_BUILD=1 uses build-asan/ as it is)
set -euo pipefail
cd "$(dirname "$0")/.."
RACES="${1:-100}"
if [ "${SKIP_BUILD:-0}" != "1" ]; then
  BL_SANITIZE=1 BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" scripts/build.sh >/dev/null
fi
EXE=build-asan/brisklane
[ -x "$EXE" ] || { echo "soak.sh: no $EXE; build with BL_SANITIZE=1 scripts/build.sh" >&2; exit 2; }
TABLE=build-asan/tools/store_values_harness
[ -x "$TABLE" ] || { echo "soak.sh: no $TABLE; build with BL_SANITIZE=1 scripts/build.sh" >&2; exit 2; }
WORK="$(mktemp -d /tmp/bl-soak.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}"
export ALSOFT_DRIVERS=null
reports=0 failed=0 finished=0
rss=()
start=$SECONDS
for i in $(seq 1 "$RACES"); do
  scene=$((7 + (i - 1) % 4))
  err="$WORK/err$i.txt"
  status=0
  "$EXE" --headless --autopilot --scene "$scene" --until-scene 11 --seconds 900 --seed "$i" \
    --data-dir "$WORK/data" --report "$WORK/r$i.json" 2>"$err" >/dev/null || status=$?
  n=$(grep -cE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$err" || true)
  reports=$((reports + n))
  if [ "$status" -ne 0 ] || [ "$n" -ne 0 ]; then
    failed=$((failed + 1))
    cp "$err" "/tmp/bl-soak-failure-$i.txt"
    echo "race $i (scene $scene, seed $i): status $status, $n sanitizer reports; see /tmp/bl-soak-failure-$i.txt"
    continue
  fi
  grep -q '"FinishScene"' "$WORK/r$i.json" && finished=$((finished + 1))
  rss+=("$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['peakRssBytes'])" "$WORK/r$i.json")")
done
echo "soak: $RACES races in $((SECONDS - start)) s, $finished reached the finish screen, $failed failed, $reports sanitizer reports"
if [ ${#rss[@]} -gt 0 ]; then
  printf '%s\n' "${rss[@]}" | python3 -c "
import sys
v=[int(x) for x in sys.stdin.read().split()]
mb=lambda b: b/1048576
print('peak RSS per race: first %.1f MB, last %.1f MB, largest %.1f MB, growth first to last %+.1f MB' % (mb(v[0]), mb(v[-1]), mb(max(v)), mb(v[-1]-v[0])))"
fi
table=0
"$TABLE" --exe "$EXE" --work "$WORK/values" || table=$?
[ "$failed" -eq 0 ] && [ "$reports" -eq 0 ] && [ "$table" -eq 0 ]
