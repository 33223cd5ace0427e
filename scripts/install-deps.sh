#!/usr/bin/env bash
# Installs the Debian packages Brisklane needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config python3
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libopenal-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  xvfb xauth x11-utils libgl1-mesa-dri libegl-mesa0 libgles2 mesa-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
