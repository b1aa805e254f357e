#!/usr/bin/env bash
# Kills a saving program at random moments and checks the files after each kill.
# Usage: run_crash_test.sh <kills> <build-dir>
set -uo pipefail
kills=${1:-300}
build=${2:-build}
writer="$build/tests/crash/crash_writer"
check="$build/tests/crash/crash_check"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
bad=0
for ((i = 1; i <= kills; i++)); do
  "$writer" "$folder" "$i" &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 40)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ! "$check" "$folder"; then
    bad=$((bad + 1))
  fi
done
records=$(($(stat -c %s "$folder/Rent.Dat" 2>/dev/null || echo 0) / 153))
echo "kills: $kills, inconsistent registers: $bad, transactions at the end: $records"
[ "$bad" -eq 0 ]
