#!/usr/bin/env bash
# Installs what is missing, builds into build/test and runs every test.
# SANITIZE=1 builds with AddressSanitizer and UBSan (into build/test-sanitize) and
# checks for leaks; scripts/lsan.supp lists the outside libraries whose
# process-long allocations are not ours to mend.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

dir=build/test
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${SANITIZE:-0}" = "1" ]; then
  dir=build/test-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DIRONFIELD_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir" --parallel
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 600
