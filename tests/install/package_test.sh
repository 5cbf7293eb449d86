#!/usr/bin/env bash
# package_test.sh BUILD_DIR DEB|RPM SANITIZED: builds the suite's Debian or RPM package with CPack
# and checks it: it holds exactly the files that an install puts under /usr (so both packages hold
# the same files), among them the programs, tables, manual pages, the user manual, desktop
# entries, file types, icons, licence and changelog; its fields and the dependencies computed
# from the programs; and
# lintian or rpmlint finds nothing, neither error nor warning. SANITIZED is 1 when the programs
# carry the sanitizers' runtime, as the test command builds them.
set -euo pipefail
build=$1
generator=$2
sanitized=$3
here=$(cd "$(dirname "$0")" && pwd)
version=$(cat "$build/suite-version.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # check DESCRIPTION COMMAND...: runs the command, reports a failure and goes on
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what"
    fail=1
  fi
}

cpack -G "$generator" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
DESTDIR=$work/stage cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/stage" && find . ! -type d | sed 's|^\.||' | sort) >"$work/installed.txt"

# The package's files (folders left out) and its changelog, by the package's own tools.
case $generator in
  DEB)
    packages=("$work"/analog-suite_*.deb)
    package=${packages[0]}
    dpkg-deb -I "$package" >"$work/info.txt"
    dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort >"$work/files.txt"
    dpkg-deb --fsys-tarfile "$package" |
      tar -xOf - ./usr/share/doc/analog-suite/changelog.gz | gzip -dc >"$work/changelog.txt"
    newest=$(sed -n '1s/^analog-suite (\([^)]*\)).*/\1/p' "$work/changelog.txt")
    ;;
  RPM)
    packages=("$work"/analog-suite-*.rpm)
    package=${packages[0]}
    rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$package" 2>/dev/null |
      awk '$1 !~ /^d/ {print $2}' | sort >"$work/files.txt"
    rpm -qp --changelog "$package" >"$work/changelog.txt" 2>/dev/null
    newest=$(sed -n '1s/.* - \([^ ]*\)-1$/\1/p' "$work/changelog.txt")
    ;;
  *)
    echo "usage: package_test.sh BUILD_DIR DEB|RPM SANITIZED" >&2
    exit 2
    ;;
esac
check "one package" test "${#packages[@]}" = 1
check "the package holds exactly the installed files" diff "$work/installed.txt" "$work/files.txt"
check "the newest changelog entry is version $version (got: $newest)" test "$newest" = "$version"
check "the metainfo's newest release is version $version" grep -q "<release version=\"$version\"" \
  <(grep -m1 '<release ' "$work/stage/usr/share/metainfo/org.analogsuite.AnalogSuite.metainfo.xml")

expected=(
  /usr/bin/orbalis /usr/bin/zel /usr/bin/vizor /usr/bin/orbalis-run /usr/bin/zel-gen
  /usr/bin/vizor-render /usr/bin/vizor-calc
  /usr/share/analog-suite/syntax.dat /usr/share/analog-suite/semantic.dat
  /usr/share/analog-suite/examples/harmonic/harmonic.skm
  /usr/share/analog-suite/examples/README.md
  /usr/share/analog-suite/examples/resonance/omega1.skm
  /usr/share/analog-suite/examples/resonance/window.dbn
  /usr/share/analog-suite/examples/chaos/reference.dbn
  /usr/share/analog-suite/examples/chaos/phase.png
  /usr/share/analog-suite/examples/projectile/README.md
  /usr/share/applications/org.analogsuite.Orbalis.desktop
  /usr/share/applications/org.analogsuite.Zel.desktop
  /usr/share/applications/org.analogsuite.Vizor.desktop
  /usr/share/mime/packages/analog-suite.xml
  /usr/share/metainfo/org.analogsuite.AnalogSuite.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/org.analogsuite.Vizor.svg
  /usr/share/icons/hicolor/16x16/apps/org.analogsuite.Orbalis.png
  /usr/share/icons/hicolor/256x256/apps/org.analogsuite.Zel.png
  /usr/share/doc/analog-suite/README.md /usr/share/doc/analog-suite/zel-gen.md
  /usr/share/doc/analog-suite/copyright /usr/share/doc/analog-suite/changelog.gz
  /usr/share/licenses/analog-suite/LICENSE
  /usr/share/doc/analog-suite/manual/index.html /usr/share/doc/analog-suite/manual/manual.css
  /usr/share/doc/analog-suite/manual/troubleshooting.html
  /usr/share/doc/analog-suite/manual/images/orbalis-harmonic.png
  /usr/share/doc/analog-suite/manual/images/vizor-harmonic.png
  /usr/share/doc/analog-suite/manual/images/zel-parameters.png
)
for program in orbalis orbalis-run zel zel-gen vizor vizor-render vizor-calc; do
  expected+=("/usr/share/man/man1/$program.1.gz")
done
for path in "${expected[@]}"; do
  check "$path in the package" grep -qx "$path" "$work/files.txt"
done
check "only the seven programs in /usr/bin" test "$(grep -c '^/usr/bin/.' "$work/files.txt")" = 7
check "only the seven manual pages" test "$(grep -c '^/usr/share/man/' "$work/files.txt")" = 7
check "icons: 3 programs x (8 sizes + scalable)" \
  test "$(grep -cE '^/usr/share/icons/hicolor/[^/]+/apps/org\.analogsuite\.[A-Za-z]+\.(png|svg)$' "$work/files.txt")" = 27
check "nothing outside /usr" test "$(grep -cv '^/usr/' "$work/files.txt")" = 0

case $generator in
  DEB)
    field() { sed -n "s/^ $1: //p" "$work/info.txt"; }
    check "package name" test "$(field Package)" = analog-suite
    check "version" test "$(field Version)" = "$version"
    check "architecture" test "$(field Architecture)" = "$(dpkg --print-architecture)"
    check "section" test "$(field Section)" = science
    depends=$(field Depends)
    for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
      check "depends on $library (Depends: $depends)" \
        grep -qE "(^|, )${library//+/\\+}( |,|$)" <<<"$depends"
    done
    check "recommends the Russian Qt texts" grep -q qt6-translations-l10n <<<"$(field Recommends)"
    # lintian's complaints, every one an error or a warning unless it is only for information.
    lintian --fail-on error,warning "$package" >"$work/lint.txt" 2>&1 || true
    check "lintian: no error, no warning" bash -c "! grep -qE '^[EW]: ' '$work/lint.txt'"
    ;;
  RPM)
    tag() { rpm -qp --qf "%{$1}" "$package" 2>/dev/null; }
    check "package name" test "$(tag NAME)" = analog-suite
    check "version" test "$(tag VERSION)-$(tag RELEASE)" = "$version-1"
    check "architecture" test "$(tag ARCH)" = "$(uname -m)"
    check "licence" test "$(tag LICENSE)" = MIT
    check "not relocatable" test "$(tag PREFIXES)" = "(none)"
    check "the licence text marked as such" \
      test "$(rpm -qpL "$package" 2>/dev/null)" = /usr/share/licenses/analog-suite/LICENSE
    rpm -qpR "$package" >"$work/requires.txt" 2>/dev/null
    for library in libc libstdc++ libQt6Core libQt6Gui libQt6Widgets; do
      check "requires $library" grep -qF "$library.so." "$work/requires.txt"
    done
    # The test command's programs carry AddressSanitizer's runtime, which brings its own
    # gethostbyname; the programs themselves never call it (a Release package has no such warning).
    mkdir "$work/rpmlint"
    cp "$here/rpmlint.toml" "$work/rpmlint/"
    [ "$sanitized" = 1 ] && cp "$here/rpmlint-sanitized.toml" "$work/rpmlint/"
    rpmlint -c "$work/rpmlint" "$package" >"$work/lint.txt" 2>&1 || true
    check "rpmlint: no error, no warning" \
      bash -c "grep -q ' 0 errors, 0 warnings' '$work/lint.txt' && ! grep -qE ': [EW]: ' '$work/lint.txt'"
    ;;
esac
[ "$fail" = 0 ] || { cat "$work/lint.txt" "$work/files.txt"; }
exit "$fail"
