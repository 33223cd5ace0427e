# Sourced by the test scripts: starts a virtual display (Xvfb) for the window
# tests when there is none, and stops it when the script exits.
XVFB_PID=""
stop_virtual_display() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
start_virtual_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  trap stop_virtual_display EXIT
  # Let Xvfb pick a free display number and tell us which.
  local display_file
  display_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  if [ -s "$display_file" ]; then
    export DISPLAY=":$(head -n1 "$display_file")"
  else
    echo "warning: Xvfb did not start; window tests will skip" >&2
  fi
  rm -f "$display_file"
}
