#!/usr/bin/env bash
# Installs what is missing, builds from scratch, and runs every test through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
tenvora_install_missing

build="$root/build-test"
rm -rf "$build"
# Optimised as the program is, without debug information: a quarter of the compile time, and
# a failing test names its file and line all the same.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j2
