#!/usr/bin/env bash
# Runs the suite of one build folder: starts a virtual display (Xvfb) for the
# window tests when there is none, sets the test environment (a silent OpenAL
# device, two llvmpipe threads) and runs ctest there on every core.
# Usage: scripts/run-ctest.sh BUILD_DIR [CTEST ARGUMENTS...]
set -euo pipefail
build_dir="${1:?usage: run-ctest.sh BUILD_DIR [ctest arguments]}"
shift

XVFB_PID=""
stop_virtual_display() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap stop_virtual_display EXIT
# In CI a window test without a display fails (tests/support/window_display.h);
# elsewhere it skips. A loaded machine may take many seconds to start Xvfb
# (it compiles its keymap first), so it gets up to 60 s.
in_ci() { [ "${CI:-}" = true ] || [ "${CI:-}" = 1 ]; }
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  # Let Xvfb pick a free display number and tell us which.
  display_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 600); do
    [ -s "$display_file" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$display_file" ]; then
    export DISPLAY=":$(head -n1 "$display_file")"
  elif in_ci; then
    echo "error: Xvfb did not start within 60 s; CI runs the window tests, so it stops here" >&2
    exit 1
  else
    echo "warning: Xvfb did not start; window tests will skip" >&2
    unset DISPLAY
  fi
  rm -f "$display_file"
fi
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

cd "$build_dir"
ctest --output-on-failure -j "$(nproc)" "$@"
