#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Starts a virtual
# display for the window tests when there is none.
# The arm64 build and its tests under qemu are scripts/test-arm64.sh.
# BL_SANITIZE=1 builds a Debug AddressSanitizer + UBSan tree in build-asan/ and
# runs the tests there (leaks reported, the first UB stops the test; CTest
# passes tests/support/lsan.supp to LeakSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
TEST_DIR="${BUILD_DIR:-build}"
if [ "${BL_SANITIZE:-0}" = "1" ]; then
  # Debug keeps the sanitizer stack traces readable.
  export BUILD_TYPE="${BUILD_TYPE:-Debug}"
  TEST_DIR="${TEST_DIR/%build/build-asan}"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
# The engine must not open the game, nor the game's folders one another in a
# circle: read from what the compiler opens with the build's flags, before
# anything is built.
scripts/check-layers.sh "$TEST_DIR"
scripts/build.sh

scripts/run-ctest.sh "$TEST_DIR" "$@"
