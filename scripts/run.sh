#!/usr/bin/env bash
# Builds the suite and starts the workbench in its work folder, work/. The generator and the
# oscilloscope are linked into that folder under their default names, with the generator's two
# translation tables, so the workbench's tool buttons find them without any settings.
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
for name in zel vizor syntax.dat semantic.dat; do
  [ -e "$build/bin/$name" ] || continue
  # A file the user put there is left alone; our own links are renewed.
  if [ -L "$work/$name" ] || [ ! -e "$work/$name" ]; then
    ln -sfn "$build/bin/$name" "$work/$name"
  fi
done
cd "$work"
exec "$build/bin/orbalis"
