#!/usr/bin/env bash
# Holds src/ to its layers by what the compiler opens: the engine (platform/)
# opens nothing of the game, and the game's folders open one another only as
# the layer table in scripts/check_layers.py allows, never in a circle.
# Usage: scripts/check-layers.sh [BUILD_DIR]  (default $BUILD_DIR or build/)
# It reads BUILD_DIR's compile_commands.json and configures BUILD_DIR first when
# there is none; nothing needs to be built.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-${BUILD_DIR:-build}}"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
fi
exec python3 scripts/check_layers.py "$build"
