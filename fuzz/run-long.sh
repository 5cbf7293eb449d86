#!/usr/bin/env bash
# Long fuzz run of one target in a separate build whose libraries are instrumented for coverage:
#   fuzz/run-long.sh <target> [runs]      e.g. fuzz/run-long.sh oscilloscope_reader 10000000
# The corpus grows in build/fuzz/corpus/<target>; crashes land in build/fuzz/findings/<target>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=$1
runs=${2:-10000000}
build="$root/build/fuzz"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DSUITE_SANITIZE=ON -DSUITE_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
fi
cmake --build "$build" -j 3 --target "fuzz_$target" fuzz_seeds
mkdir -p "$build/corpus/$target" "$build/findings/$target"
cd "$build/findings/$target"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "$build/bin/fuzz_$target" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$build/findings/$target/" "$build/corpus/$target" \
  "$build/fuzz/seeds/$target" "$root/fuzz/regressions/$target"
