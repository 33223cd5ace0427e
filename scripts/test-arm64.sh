#!/usr/bin/env bash
# Cross-builds the game and its tests for arm64 (the phones' architecture) into
# build-arm64/ and runs the whole suite there under qemu-user: CTest starts
# every test through the toolchain file's emulator, and the tests start the game
# through it too. Installs what is missing first (scripts/install-deps-arm64.sh).
# Arguments go to ctest (-R NAME, -L AREA, -j N). ARM64_BUILD_DIR overrides the
# folder (not BUILD_DIR: that is the native build's, and .ci/run runs both).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps-arm64.sh

BUILD_DIR="${ARM64_BUILD_DIR:-build-arm64}"
# The benchmarks are measured on the machine they run on, not under an emulator.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DBL_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

scripts/run-ctest.sh "$BUILD_DIR" "$@"
