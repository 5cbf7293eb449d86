#!/usr/bin/env bash
# Builds the whole suite as 64-bit Windows programs in build/windows/ (or the folder given): Qt for
# Windows first (scripts/build-qt-windows.sh, built once and then reused), then the seven programs
# and every test, with mingw-w64 through Qt's toolchain file, which chain-loads
# cmake/mingw-w64.cmake. Prints the Qt folder as its last line.
#   JOBS=N    parallel jobs (default: the number of cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
jobs=${JOBS:-$(nproc)}
"$root/scripts/ensure-packages.sh" "$root/scripts/packages-windows.txt" >&2

qt=$("$root/scripts/build-qt-windows.sh" | tail -n1)
toolchain="$qt/lib/cmake/Qt6/qt.toolchain.cmake"
# A folder configured with another toolchain (another Qt, or none) is configured anew.
if [ -f "$build/CMakeCache.txt" ] &&
  ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$build/CMakeCache.txt" &&
  ! grep -qxF "CMAKE_TOOLCHAIN_FILE:UNINITIALIZED=$toolchain" "$build/CMakeCache.txt"; then
  echo "Configuring $build anew for $qt" >&2
  rm -rf "$build"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DSUITE_QT=ON -DSUITE_BENCHMARKS=OFF -DSUITE_FUZZERS=OFF \
  -DSUITE_GOOGLETEST_SOURCE=/usr/src/googletest >&2
cmake --build "$build" -j "$jobs" >&2
echo "$qt"
