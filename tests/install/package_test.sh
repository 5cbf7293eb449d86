#!/usr/bin/env bash
# package_test.sh BUILD_DIR: builds the suite's Debian package with CPack and checks its file
# list and its control fields: the programs, tables, desktop files, icons and documents are in
# it, nothing built only for tests, and the dependencies were computed from the programs.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what"
    fail=1
  fi
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/analog-suite_*.deb)
check "one package" test "${#debs[@]}" = 1
deb=${debs[0]}
dpkg-deb -I "$deb" >"$work/info.txt"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files.txt"

field() { sed -n "s/^ $1: //p" "$work/info.txt"; }
check "package name" test "$(field Package)" = analog-suite
check "architecture" test "$(field Architecture)" = "$(dpkg --print-architecture)"
check "section" test "$(field Section)" = science
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  check "depends on $library (Depends: $depends)" grep -qE "(^|, )${library//+/\\+}( |,|$)" <<<"$depends"
done
check "recommends the Russian Qt texts" grep -q qt6-translations-l10n <<<"$(field Recommends)"

expected=(
  /usr/bin/orbalis /usr/bin/zel /usr/bin/vizor /usr/bin/orbalis-run /usr/bin/zel-gen
  /usr/bin/vizor-render
  /usr/share/analog-suite/syntax.dat /usr/share/analog-suite/semantic.dat
  /usr/share/applications/org.analogsuite.Orbalis.desktop
  /usr/share/applications/org.analogsuite.Zel.desktop
  /usr/share/applications/org.analogsuite.Vizor.desktop
  /usr/share/mime/packages/analog-suite.xml
  /usr/share/metainfo/org.analogsuite.AnalogSuite.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/org.analogsuite.Vizor.svg
  /usr/share/icons/hicolor/16x16/apps/org.analogsuite.Orbalis.png
  /usr/share/icons/hicolor/256x256/apps/org.analogsuite.Zel.png
  /usr/share/doc/analog-suite/README.md /usr/share/doc/analog-suite/zel-gen.md
)
for path in "${expected[@]}"; do
  check "$path in the package" grep -qx "$path" "$work/files.txt"
done
check "only the six programs in /usr/bin" test "$(grep -c '^/usr/bin/.' "$work/files.txt")" = 6
check "icons: 3 programs x (8 sizes + scalable)" \
  test "$(grep -cE '^/usr/share/icons/hicolor/[^/]+/apps/org\.analogsuite\.[A-Za-z]+\.(png|svg)$' "$work/files.txt")" = 27
check "nothing outside /usr" test "$(grep -cvE '^/$|^/usr(/|$)' "$work/files.txt")" = 0
[ "$fail" = 0 ] || { cat "$work/info.txt"; cat "$work/files.txt"; }
exit "$fail"
