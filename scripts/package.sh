#!/usr/bin/env bash
# Builds the suite in Release and makes its Debian package, build/package/analog-suite_*.deb,
# with the dependencies computed from the programs. Install it with
#   sudo apt-get install ./build/package/analog-suite_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/ensure-packages.sh"
build="$root/build/package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BENCHMARKS=OFF \
  -DSUITE_FUZZERS=OFF
cmake --build "$build" -j "${JOBS:-$(nproc)}"
cd "$build"
rm -f analog-suite_*.deb
cpack -G DEB
ls "$build"/analog-suite_*.deb
