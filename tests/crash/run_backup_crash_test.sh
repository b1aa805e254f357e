#!/usr/bin/env bash
# Kills a program that backs up or restores at random moments after it has begun writing, and
# checks after each kill that the folders settle to one whole set: the backup folder to the
# older or the newer backup, the data folder to the old or the restored files.
# Usage: run_backup_crash_test.sh <kills per command> <build-dir>
set -uo pipefail
kills=${1:-150}
build=${2:-build}
writer="$build/tests/crash/backup_crash_writer"
check="$build/tests/crash/backup_crash_check"
# In memory where the machine offers it: a kill loses nothing the page cache holds, so the
# test needs no disk, and flushing every copy to one would only slow it.
base=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
root=$(mktemp -d "$base/tenvora-backup-crash.XXXXXX")
trap 'rm -rf "$root"' EXIT
failed=0
for mode in backup restore; do
  folder="$root/$mode"
  mkdir -p "$folder"
  bad=0
  journals=0
  for ((i = 1; i <= kills; i++)); do
    started="$root/started"
    rm -f "$started"
    mkfifo "$started"
    "$writer" "$mode" "$folder" "$i" >"$started" &
    pid=$!
    # The kill comes only once the writer is about to change the folders.
    if ! read -r -t 60 _ <"$started"; then
      echo "$mode run $i: the writer did not start"
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      bad=$((bad + 1))
      continue
    fi
    sleep "0.$(printf '%03d' $((RANDOM % 30)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=$?
    if [ "$status" -ne 137 ]; then
      echo "$mode run $i: the writer ended by itself (status $status)"
      bad=$((bad + 1))
    fi
    if out=$("$check" "$mode" "$folder"); then
      if [ "$out" = journal ]; then journals=$((journals + 1)); fi
    else
      echo "$mode run $i: not whole after settling"
      bad=$((bad + 1))
    fi
  done
  echo "$mode: kills $kills, journal left by the kill $journals, not whole after settling $bad"
  if [ "$bad" -ne 0 ]; then failed=1; fi
done
exit "$failed"
