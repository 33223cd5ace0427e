# Sourced by the windowed benches: a scratch folder and a private Xvfb for the
# game's window, both gone when the bench exits.
#
#   . "$(dirname "$0")/bench_window.sh"
#   bench_window :97 1280x720      sets $work and $display; the screen is up
#   bench_game                     sets $game (from BL_BUILD) or stops

bench_window() {
  display="$1"
  work="$(mktemp -d)"
  Xvfb "$display" -screen 0 "${2}x24" -nolisten tcp >/dev/null 2>&1 &
  bench_xvfb=$!
  trap 'kill $bench_xvfb 2>/dev/null; rm -rf "$work"' EXIT
  sleep 1
}

bench_game() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  game="${BL_BUILD:-$here/build}/brisklane"
  [ -x "$game" ] || { echo "no $game: run scripts/build.sh first" >&2; exit 1; }
}
