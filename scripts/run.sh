#!/usr/bin/env bash
# Builds the suite and starts the workbench in a work folder where the generator and the
# oscilloscope are found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/ensure-packages.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BENCHMARKS=OFF \
  -DSUITE_FUZZERS=OFF
cmake --build "$build" -j "$(nproc)"
if [ ! -x "$build/bin/orbalis" ]; then
  echo "The workbench window is not built yet."
  exit 1
fi
work="$root/work"
mkdir -p "$work"
cd "$work"
exec "$build/bin/orbalis"
