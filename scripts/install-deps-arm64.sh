#!/usr/bin/env bash
# Installs what the arm64 cross build and its tests need, only what is missing:
# Debian's cross compiler, qemu-user (to run the arm64 programs here) and the
# :arm64 multiarch libraries the game and tests link or open, beside the amd64
# ones. Multiarch libraries must match their amd64 twins' versions, so apt may
# upgrade an amd64 library to its newest security release on the way; it never
# removes one (scripts/install-packages.sh refuses then).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "adding the arm64 architecture to dpkg"
  $SUDO dpkg --add-architecture arm64
fi

ARM64_LIBRARIES=(
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsqlite3-dev
  libcurl4-openssl-dev libstb-dev libgtest-dev libgmock-dev libcpp-httplib-dev libssl-dev
  libgl1-mesa-dri libegl-mesa0 libgles2
)
exec scripts/install-packages.sh g++-aarch64-linux-gnu qemu-user-static "${ARM64_LIBRARIES[@]/%/:arm64}"
