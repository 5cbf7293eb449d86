#!/usr/bin/env bash
# Builds the suite in Release with Debian's hardening flags (dpkg-buildflags) and makes its two
# packages with the same files, build/package/analog-suite_*.deb and, for the distributions that
# use RPM, build/package/analog-suite-*.rpm; then checks both as the test command does, lintian
# and rpmlint among the rest. Install one with
#   sudo apt-get install ./build/package/analog-suite_*.deb
#   sudo dnf install ./build/package/analog-suite-*.rpm
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/ensure-packages.sh"
build="$root/build/package"
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BENCHMARKS=OFF \
  -DSUITE_FUZZERS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" -j "${JOBS:-$(nproc)}"
cd "$build"
rm -f analog-suite_*.deb analog-suite-*.rpm
cpack -G DEB
cpack -G RPM
ctest -L package --output-on-failure
ls "$build"/analog-suite_*.deb "$build"/analog-suite-*.rpm
