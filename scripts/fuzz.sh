#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (into build/fuzz) and fuzzes them.
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS]
#
# TARGET is one of tools/fuzz/targets.cpp's names (map_record, prefs, ...; `list`
# prints them); every target by default, for SECONDS each (60 by default), at
# most FUZZ_JOBS (4) at a time. Each starts from its seeds (tools/fuzz/corpus)
# and kept findings (tools/fuzz/regressions) with its dictionary
# (tools/fuzz/dict); what it learns stays in build/fuzz/corpus/TARGET, a
# finding (crash, hang, leak, sanitizer report, broken property) lands in
# build/fuzz/findings/TARGET/ and the run's log in build/fuzz/logs/TARGET.log.
# Keep a finding, once mended, as tools/fuzz/regressions/TARGET/WHAT-IT-SHOWS
# so that the test suite replays it. Exits 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-60}
jobs=${FUZZ_JOBS:-4}
build=build/fuzz

names=$(sed -n 's/^ *{"\([a-z_]*\)", ".*/\1/p' tools/fuzz/targets.cpp)
if [ "$target" = "list" ]; then echo "$names"; exit 0; fi
if [ "$target" = "all" ]; then
  targets=$names
elif grep -qx "$target" <<<"$names"; then
  targets=$target
else
  echo "No fuzz target \"$target\"; there are:" $names >&2
  exit 2
fi

IRONFIELD_DEPS=fuzz bash scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DIRONFIELD_FUZZ=ON -DIRONFIELD_TESTS=OFF -DIRONFIELD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${BUILD_JOBS:-6}" --target $(for t in $targets; do echo "fuzz-$t"; done)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run() {
  local t=$1
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs"
  local seeds=(tools/fuzz/corpus/$t)
  [ -d tools/fuzz/regressions/$t ] && seeds+=(tools/fuzz/regressions/$t)
  "$build/tools/fuzz-$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict="tools/fuzz/dict/$t.dict" -artifact_prefix="$build/findings/$t/" -print_final_stats=1 \
    "$build/corpus/$t" "${seeds[@]}" >"$build/logs/$t.log" 2>&1 || true
}
for t in $targets; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $t for ${seconds}s"
  run "$t" &
done
wait

found=0
printf '%-16s %10s %8s %8s %s\n' target execs/s cov ft findings
for t in $targets; do
  log=$build/logs/$t.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  secs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$( (grep -o 'cov: [0-9]*' "$log" || true) | tail -1 | cut -d' ' -f2)
  ft=$( (grep -o 'ft: [0-9]*' "$log" || true) | tail -1 | cut -d' ' -f2)
  n=$(find "$build/findings/$t" -type f | wc -l)
  # A run that never reached its end (a bad dictionary, a crash at start-up) counts as a finding.
  if [ "$n" -gt 0 ] || [ -z "$execs" ]; then found=1; fi
  printf '%-16s %10s %8s %8s %s\n' "$t" "${secs:-?}" "${cov:-?}" "${ft:-?}" "$n${execs:+ (${execs} runs)}"
done
exit $found
