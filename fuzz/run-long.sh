#!/usr/bin/env bash
# Long fuzz runs in a separate build whose libraries are instrumented for coverage:
#   fuzz/run-long.sh [RUNS] [TARGET[:WORKERS]...]   e.g. fuzz/run-long.sh 10000000 byte_source:4
# Without targets every target runs, JOBS (default 2) at a time. TARGET:WORKERS runs that target
# in libFuzzer's fork mode with WORKERS processes sharing one corpus and one count of executions
# (every crash, time-out and memory limit still stops it). Each target runs with the
# options its build wrote (memory limits, input length); the corpus grows in
# build/fuzz/corpus/<target>, crashes land in build/fuzz/findings/<target>, and the last lines
# of each run's log, with its executions, go to build/fuzz/logs/<target>.log.
# FUZZ_BUILD names another build folder (for a run of newer sources beside one still going).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10000000}
shift || true
build=${FUZZ_BUILD:-$root/build/fuzz}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DSUITE_SANITIZE=ON -DSUITE_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^suite_add_fuzzer(\([a-z_]*\).*/\1/p' "$root/fuzz/fuzz.cmake")
fi
cmake --build "$build" -j 3 --target fuzz_seeds $(printf 'fuzz_%s ' "${targets[@]%%:*}")
mkdir -p "$build/logs"

run_one() {
  local target=${1%%:*} fork=()
  if [[ $1 == *:* ]]; then
    fork=(-fork="${1#*:}" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
  fi
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  cd "$build/findings/$target"
  local status=0
  ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/fuzz_$target" -runs="$runs" "${fork[@]}" -timeout=10 $(cat "$build/bin/fuzz_$target.options") \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target/" "$build/corpus/$target" \
    "$build/fuzz/seeds/$target" "$root/fuzz/regressions/$target" >"$build/logs/$target.log" 2>&1 ||
    status=$?
  # One process prints its final count; fork mode its running total ("#N:"), and the last one
  # when it reaches RUNS (its own final count is of the parent, which runs nothing).
  local count
  if [ ${#fork[@]} -eq 0 ]; then
    count=$(grep -ao 'number_of_executed_units: [0-9]*' "$build/logs/$target.log" | tail -n 1)
  else
    count=$(grep -ao 'fuzzed for [0-9]* iterations' "$build/logs/$target.log" | tail -n 1)
    [ -n "$count" ] || count="$(grep -ao '^#[0-9]*:' "$build/logs/$target.log" | tail -n 1) so far"
  fi
  echo "$target: exit $status, $count"
  return $status
}

jobs=${JOBS:-2}
status=0
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || status=1; done
  run_one "$target" &
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || status=1; done
exit $status
