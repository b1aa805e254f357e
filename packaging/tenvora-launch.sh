#!/bin/sh
# Starts Tenvora from the desktop's application menu. The program keeps its data in the
# folder it is started in, so it is started in ~/Tenvora (made on first use), the same
# folder scripts/run.sh uses.
set -e
data_dir="$HOME/Tenvora"
mkdir -p "$data_dir"
cd "$data_dir"
exec "$(dirname "$(readlink -f "$0")")/tenvora"
