#!/usr/bin/env bash
# Remakes the manual's pictures (resources/help/images/*.png) from the program's own windows
# over a small sample data folder, on a virtual screen (Xvfb), so they always show the
# program as it is. Usage: bash scripts/screenshots.sh [build-folder]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
tenvora_install_missing

build=${1:-"$root/build"}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target tenvora_manual_shots

images="$root/resources/help/images"
mkdir -p "$images"
# A fresh home, so no setting of the user's own changes what the windows show.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/app/tenvora_manual_shots" "$images" "$root/resources/help"
