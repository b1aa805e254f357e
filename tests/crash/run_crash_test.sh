#!/usr/bin/env bash
# Kills a saving program at random moments after it has begun writing (its first change
# made) and checks the files after each kill, as the program would find them at its start.
# Usage: run_crash_test.sh <kills> <build-dir> [<writer> <checker>]
# The writer and checker default to the register's (crash_writer, crash_check); the writer
# takes <folder> <seed> <marker> and creates the marker after its first change.
set -uo pipefail
kills=${1:-300}
build=${2:-build}
writer="$build/tests/crash/${3:-crash_writer}"
check="$build/tests/crash/${4:-crash_check}"
folder=$(mktemp -d)
marker="$folder.started"
trap 'rm -rf "$folder" "$marker"' EXIT
bad=0
late=0
journals=0
for ((i = 1; i <= kills; i++)); do
  rm -f "$marker"
  "$writer" "$folder" "$i" "$marker" &
  pid=$!
  # Wait for the first change (a writer that stops first has failed).
  for ((w = 0; w < 2000; w++)); do
    [ -e "$marker" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  [ -e "$marker" ] || late=$((late + 1))
  sleep "0.$(printf '%03d' $((RANDOM % 40)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ! out=$("$check" "$folder"); then
    echo "$out"
    bad=$((bad + 1))
  fi
  case "$out" in *"journal present"*) journals=$((journals + 1)) ;; esac
done
echo "$(basename "$writer"): kills: $kills, inconsistent: $bad, with a journal present: $journals," \
  "never began writing: $late, files:" \
  "$(cd "$folder" && for f in *; do printf '%s=%s ' "$f" "$(stat -c %s "$f")"; done)"
[ "$bad" -eq 0 ] && [ "$late" -eq 0 ]
