#!/usr/bin/env bash
# Installs those of the Debian packages named that are missing (with sudo when
# not root). Refuses, and changes nothing, when apt would remove a package to
# make room: a build's own packages must never cost another.
# Usage: scripts/install-packages.sh PACKAGE...   (PACKAGE may be name:arch)
set -euo pipefail

missing=()
for p in "$@"; do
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
removals="$(apt-get install -s -q --no-install-recommends "${missing[@]}" | sed -n 's/^Remv \([^ ]*\).*/\1/p')"
if [ -n "$removals" ]; then
  echo "install-packages: installing ${missing[*]} would remove: $removals; nothing installed" >&2
  exit 1
fi
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
