#!/usr/bin/env bash
# Builds Tenvora and installs it as a desktop program: the program and its launcher, the help
# documents, the application-menu entry and the icon, under a prefix.
# Usage: bash scripts/install.sh [prefix]
#   default prefix /usr/local (needs root); ~/.local installs for the current user alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
tenvora_install_missing

prefix=${1:-/usr/local}
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target tenvora
cmake --install "$root/build" --prefix "$prefix"

# Let the desktop notice the new entry and icon at once (both are optional tools).
if command -v update-desktop-database >/dev/null; then
  update-desktop-database -q "$prefix/share/applications" || true
fi
if command -v gtk-update-icon-cache >/dev/null && [ -f "$prefix/share/icons/hicolor/index.theme" ]; then
  gtk-update-icon-cache -q "$prefix/share/icons/hicolor" || true
fi
echo "Tenvora is installed under $prefix."
echo "Start it from the application menu (Office), or run: $prefix/bin/tenvora-launch"
