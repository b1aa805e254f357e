#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tenvora in a data folder: the one given, else
# ~/Tenvora (created when missing). Without a display it runs under Xvfb.
# "--sample [folder]" starts it on a sample data folder written into a new folder (by
# default ~/Tenvora Sample, or the next free name); an existing data folder is never touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
tenvora_install_missing

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target tenvora

args=()
if [ "${1:-}" = "--sample" ]; then
  # The program writes the sample and starts in it; a folder named is taken from here.
  args=(--sample)
  if [ -n "${2:-}" ]; then args+=("$(realpath -m -- "$2")"); fi
  cd "$HOME"
else
  data_dir=${1:-"$HOME/Tenvora"}
  mkdir -p "$data_dir"
  cd "$data_dir"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running Tenvora under Xvfb (a virtual screen)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/app/tenvora" "${args[@]}"
fi
exec "$root/build/app/tenvora" "${args[@]}"
