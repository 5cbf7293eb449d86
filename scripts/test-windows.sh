#!/usr/bin/env bash
# Cross-builds the cores, their tests, zel-gen and orbalis-run as 64-bit Windows programs with
# mingw-w64, and runs every one of those tests under wine, in a wine prefix of its own that is
# removed at the end. No display is needed and nothing is asked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/ensure-packages.sh" "$root/scripts/packages-windows.txt"
build="$root/build/windows"
jobs=${JOBS:-$(nproc)}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# A fresh prefix, no window system, no installer of .NET or of the HTML engine, no debug output.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/suite-wine.XXXXXX")
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
finish() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap finish EXIT
echo "Preparing the wine prefix $WINEPREFIX"
# One server for the whole run: none shuts down while the next program starts.
"$wineserver" -p
timeout 300 "$wine" wineboot --init </dev/null >/dev/null 2>&1

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_QT=OFF -DSUITE_BENCHMARKS=OFF -DSUITE_FUZZERS=OFF \
  -DSUITE_GOOGLETEST_SOURCE=/usr/src/googletest -DSUITE_WINE="$wine"
cmake --build "$build" -j "$jobs"

# The Windows generator writes the bytes the Linux one does.
check=$(mktemp -d)
(cd "$check" && timeout 120 "$wine" "$build/bin/zel-gen.exe" 'Sin(t)' sine.dbn </dev/null 2>/dev/null)
if [ -x "$root/build/test/bin/zel-gen" ]; then
  (cd "$check" && "$root/build/test/bin/zel-gen" 'Sin(t)' linux.dbn 2>/dev/null)
  cmp "$check/sine.dbn" "$check/linux.dbn"
  echo "zel-gen.exe wrote the same $(stat -c %s "$check/sine.dbn") bytes as zel-gen"
else
  echo "No Linux zel-gen in build/test (scripts/test.sh builds it): its bytes are not compared."
fi
rm -rf "$check"

cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600 </dev/null
