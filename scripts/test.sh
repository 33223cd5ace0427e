#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Starts a virtual
# display for the window tests when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  # Let Xvfb pick a free display number and tell us which.
  DISPLAY_FILE="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$DISPLAY_FILE" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do
    [ -s "$DISPLAY_FILE" ] && break
    sleep 0.1
  done
  if [ -s "$DISPLAY_FILE" ]; then
    export DISPLAY=":$(head -n1 "$DISPLAY_FILE")"
  else
    echo "warning: Xvfb did not start; window tests will skip" >&2
  fi
  rm -f "$DISPLAY_FILE"
fi
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

cd build
ctest --output-on-failure -j "$(nproc)" "$@"
