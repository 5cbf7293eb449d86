#!/usr/bin/env bash
# Builds the Qt that the suite's Windows programs link: Debian's own source package of the Qt the
# Linux build finds (qt6-base), cross-built with the mingw-w64 posix compilers, the host tools
# (moc, rcc, uic) taken from Debian's Qt. Only what the suite needs is built: Core, Gui, Widgets,
# Network (local sockets), PrintSupport, Test, the windows and offscreen platform plugins, the
# Windows style, PNG and the bundled freetype. (The suite writes SVG with its own painting/, so
# no Qt Svg is needed.)
#
# The result goes to a cache folder outside the checkout, named for the version and a hash of the
# options, and is reused when it is there: a machine builds each version once.
#   scripts/build-qt-windows.sh            builds (or reuses) it and prints its folder
#   SUITE_QT_WINDOWS_CACHE=/some/folder    where the builds are kept
#                                          (default: ${XDG_CACHE_HOME:-$HOME/.cache}/analog-suite)
#   JOBS=N                                 parallel compile jobs (default: the cores, at most 10)
# Everything but the last line of the output goes to standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 10 ] && [ -z "${JOBS:-}" ] && jobs=10
cache=${SUITE_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/analog-suite}
say() { echo "$@" >&2; }

# The Qt the Linux build finds, and the Debian source package it came from.
source_of() {  # a file of an installed package -> "source-package version"
  local package
  package=$(dpkg-query -S "$1" | head -n1 | cut -d: -f1)
  dpkg-query -W -f='${source:Package} ${source:Version}\n' "$package"
}
qt_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
read -r base_source base_version < <(source_of "$qt_cmake_dir/Qt6/Qt6Config.cmake")
qt_version=${base_version%%[+-]*}

# What shapes the build. A change to any of these lines (or to the toolchain file's settings)
# builds a new Qt beside the old one; so does a new recipe number, for a change to the steps below.
recipe=2  # 2: without the Qt Svg step
toolchain="$root/cmake/mingw-w64.cmake"
common_options=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$qt_cmake_dir"
  -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
)
base_options=(
  # The modules: everything else off.
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_testlib=ON -DFEATURE_network=ON -DFEATURE_printsupport=ON -DFEATURE_widgets=ON
  -DFEATURE_localserver=ON -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF
  -DFEATURE_networkinterface=ON -DFEATURE_dnslookup=OFF -DFEATURE_networkproxy=OFF
  -DFEATURE_http=OFF -DFEATURE_udpsocket=OFF -DFEATURE_sctp=OFF -DFEATURE_libproxy=OFF
  -DFEATURE_networklistmanager=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  # The print preview of the workbench and the oscilloscope (it draws its pages in a graphics view).
  -DFEATURE_graphicsview=ON -DFEATURE_printpreviewwidget=ON -DFEATURE_printpreviewdialog=ON
  # No OpenGL at all (FEATURE_opengl alone leaves the dynamic GL on), no Direct2D, and so no
  # DirectWrite (its font engine is built with Direct2D only, yet printing would call it).
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF
  -DFEATURE_directwrite3=OFF
  # Debian's repacked source has no wintab.
  -DFEATURE_tabletevent=OFF
  # Pictures: PNG only, bundled; fonts through the bundled freetype (the offscreen plugin needs it).
  -DFEATURE_png=ON -DFEATURE_system_png=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF -DFEATURE_system_zlib=OFF -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
  -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_fontconfig=OFF
  -DFEATURE_sessionmanager=OFF -DFEATURE_vulkan=OFF -DFEATURE_accessibility=ON
)
key=$( {
  echo "recipe $recipe: $base_source $base_version"
  printf '%s\n' "${common_options[@]}" "${base_options[@]}"
  grep -v '^\s*#' "$toolchain"
  x86_64-w64-mingw32-g++-posix --version | head -n1
} | sha256sum | cut -c1-12)
prefix="$cache/qt-$qt_version-$key"
if [ -f "$prefix/.complete" ]; then
  say "Qt $qt_version for Windows: reused from $prefix"
  echo "$prefix"
  exit 0
fi

# Debian's source packages need deb-src lines for the archive the binary packages came from.
have_sources() {
  (cd "$(mktemp -d)" && apt-get source --print-uris "$base_source=$base_version" >/dev/null 2>&1)
}
if ! have_sources; then
  if [ "$(id -u)" -ne 0 ]; then
    say "apt-get source $base_source=$base_version needs deb-src lines for Debian's archive."
    say "Run this script once as root (it adds them), or add them yourself."
    exit 1
  fi
  list=/etc/apt/sources.list.d/analog-suite-sources.sources
  if [ ! -f "$list" ]; then
    say "Adding deb-src lines for Debian's archive ($list)"
    {
      # The same archives as the binary packages, in either format of apt's lists.
      for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && [ "$file" != "$list" ] || continue
        grep -q 'debian' "$file" || continue
        sed -e 's/^Types:.*/Types: deb-src/' "$file"
        echo
      done
      grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | grep debian |
        while read -r _ rest; do
          rest=${rest#\[*\] }
          read -r uri suite components <<<"$rest"
          printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" \
            "$components"
          printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n'
        done || true
    } >"$list"
  fi
  apt-get update -qq >&2
  have_sources || { say "apt-get source $base_source=$base_version: not found"; exit 1; }
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/suite-qt-windows.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
fetch() {  # source-package version -> the unpacked tree's folder, or nothing
  mkdir -p "fetch-$1" && (cd "fetch-$1" && apt-get source -qq "$1=$2" >"../fetch-$1.log" 2>&1) ||
    { sed 's/^/  /' "fetch-$1.log" >&2; return 0; }
  find "$PWD/fetch-$1" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n1
}
failed() {  # log -> its errors
  grep -B2 -A12 'FAILED\|error:\|CMake Error' "$1" | head -n 80 >&2 || tail -n 60 "$1" >&2
  exit 1
}
started=$SECONDS

# qtbase, with the suite's toolchain file.
say "Qt $qt_version for Windows: building into $prefix"
say "Fetching $base_source $base_version"
base_tree=$(fetch "$base_source" "$base_version")
[ -n "$base_tree" ] || { say "apt-get source $base_source=$base_version failed"; exit 1; }
rm -rf "$prefix"
mkdir -p "$prefix"
cmake -S "$base_tree" -B base-build "${common_options[@]}" "${base_options[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  >base-configure.log 2>&1 || failed base-configure.log
say "qtbase configured after $((SECONDS - started)) s; building on $jobs jobs"
cmake --build base-build -j "$jobs" >base-build.log 2>&1 || failed base-build.log
cmake --install base-build >/dev/null
# The licence texts of what is shipped, for the package.
mkdir -p "$prefix/licenses"
cp "$base_tree/debian/copyright" "$prefix/licenses/qtbase-debian-copyright.txt"
cp "$base_tree"/LICENSES/* "$prefix/licenses/"
say "qtbase built and installed after $((SECONDS - started)) s"
# Qt's Russian texts: the same files as the Linux build's (Debian's qt6-translations-l10n).
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_ru.qm "$prefix/translations/"
# Complete only now: an interrupted build is built again.
echo "$base_source $base_version" >"$prefix/.complete"
say "Qt $qt_version for Windows ready: $prefix"
echo "$prefix"
