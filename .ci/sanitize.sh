#!/usr/bin/env bash
# The sanitizer pass: every test built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a short while on a copy of its seed
# corpus. Any finding fails the run. Run by .ci/run after the test command; by hand too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/deps.sh
TENVORA_PACKAGES+=(clang libclang-rt-14-dev)
tenvora_install_missing

fuzz_seconds=${TENVORA_FUZZ_SECONDS:-20}
build="$root/build-asan"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_CXX_FLAGS="$sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DTENVORA_BUILD_BENCH=OFF -DTENVORA_BUILD_FUZZ=ON
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Qt and the system's font and graphics libraries keep a few allocations to the end of the
# process on purpose; leaks of our own are still reported.
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build" --output-on-failure -j2

for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  echo "Fuzzing $name for ${fuzz_seconds}s"
  log="$corpus.log"
  status=0
  (cd "$corpus" && "$target" "$corpus" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1) >"$log" 2>&1 || status=$?
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -60 "$log"
    echo "Fuzz target $name found a fault"
    exit 1
  fi
  rm -rf "$corpus" "$log"
done
