#!/usr/bin/env bash
# Installs the Debian packages Brisklane needs, only those that are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config python3
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libopenal-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  xvfb xauth x11-utils libgl1-mesa-dri libegl-mesa0 libgles2 mesa-utils
)
exec scripts/install-packages.sh "${PACKAGES[@]}"
