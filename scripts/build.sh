#!/usr/bin/env bash
# Configures and builds into build/ (Release unless BUILD_TYPE says otherwise).
# BL_SANITIZE=1 builds with AddressSanitizer + UBSan into build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_TYPE="${BUILD_TYPE:-Release}"
BUILD_DIR="${BUILD_DIR:-build}"
SAN=OFF
if [ "${BL_SANITIZE:-0}" = "1" ]; then
  SAN=ON
  BUILD_DIR="${BUILD_DIR/%build/build-asan}"
fi
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DBL_SANITIZE="$SAN" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
