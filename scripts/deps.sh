#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build, test and run needs is missing.
# Sourced by run.sh and test.sh. Runs apt-get only when something is missing.
set -euo pipefail

TENVORA_PACKAGES=(
  g++ cmake ninja-build
  qt6-base-dev qt6-svg-dev libgl-dev libxkbcommon-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation
  xvfb xauth imagemagick poppler-utils
  dpkg-dev appstream
  libofx-dev pkg-config
)

tenvora_install_missing() {
  local missing=()
  for pkg in "${TENVORA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
    "${missing[@]}"
}
