#!/usr/bin/env bash
# Makes the suite's Windows packages from the Windows build (scripts/build-windows.sh, run first
# unless SUITE_WINDOWS_BUILT=1 says the build folder is ready):
#   build/windows-package/analog-suite-VERSION-windows-x64/      the folder, ready to run
#   build/windows-package/analog-suite-VERSION-windows-x64.zip   the same folder zipped
#   build/windows-package/analog-suite-VERSION-setup.exe         its setup program (NSIS)
# The folder holds the seven programs, the DLLs and Qt plugins they load (found from their
# imports), the generator's tables, the Russian texts of Qt's dialogs, the labs, the user manual,
# the READMEs and the licence texts of everything shipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
if [ "${SUITE_WINDOWS_BUILT:-}" = 1 ]; then
  qt=$(sed -n 's|^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6$|\1|p' "$build/CMakeCache.txt")
else
  qt=$("$root/scripts/build-windows.sh" "$build" | tail -n1)
fi
[ -d "$qt/bin" ] || { echo "No Qt for Windows found for $build" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
triplet=x86_64-w64-mingw32
out="$root/build/windows-package"
name="analog-suite-$version-windows-x64"
folder="$out/$name"
rm -rf "$folder" "$out/$name.zip" "$out/analog-suite-$version-setup.exe"
mkdir -p "$folder"

# The programs, without their symbols.
programs=(orbalis zel vizor orbalis-run zel-gen vizor-render vizor-calc)
for program in "${programs[@]}"; do
  "$triplet-strip" -o "$folder/$program.exe" "$build/bin/$program.exe"
done
cp "$build/bin/syntax.dat" "$build/bin/semantic.dat" "$folder/"

# Qt's plugins: the window system and the picture without one, the Windows look, printing.
plugins=(platforms/qwindows.dll platforms/qoffscreen.dll)
for optional in styles/qwindowsvistastyle.dll printsupport/windowsprintersupport.dll; do
  [ -f "$qt/plugins/$optional" ] && plugins+=("$optional")
done
for plugin in "${plugins[@]}"; do
  mkdir -p "$folder/plugins/$(dirname "$plugin")"
  "$triplet-strip" -o "$folder/plugins/$plugin" "$qt/plugins/$plugin"
done
cat >"$folder/qt.conf" <<'EOF'
[Paths]
Prefix = .
Plugins = plugins
Translations = translations
EOF
mkdir -p "$folder/translations"
cp "$qt/translations/qtbase_ru.qm" "$folder/translations/"

# Every DLL that a program or plugin imports and that is not Windows' own: Qt's and the
# compiler's runtime (one copy of each, shared by all).
runtime_folders=("$qt/bin")
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  runtime_folders+=("$(dirname "$("$triplet-g++-posix" -print-file-name=$dll)")")
done
find_dll() {
  local folder
  for folder in "${runtime_folders[@]}"; do
    if [ -f "$folder/$1" ]; then
      echo "$folder/$1"
      return
    fi
  done
}
pending=("$folder"/*.exe)
for plugin in "${plugins[@]}"; do pending+=("$folder/plugins/$plugin"); done
declare -A shipped=()
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -n "${shipped[$key]:-}" ] && continue
    source=$(find_dll "$dll")
    [ -n "$source" ] || continue  # a DLL of Windows itself
    shipped[$key]=1
    "$triplet-strip" -o "$folder/$dll" "$source"
    pending+=("$folder/$dll")
  done < <("$triplet-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

# The labs, the documents and the licences.
mkdir -p "$folder/labs" "$folder/docs" "$folder/licenses"
for lab in "$root"/examples/*/; do
  cp -r "$lab" "$folder/labs/"
done
# The user manual, which the Windows build makes (its pictures drawn by the Windows programs under
# wine) and the programs open from their help menus beside themselves.
[ -f "$build/bin/manual/index.html" ] || { echo "No user manual in $build/bin/manual" >&2; exit 1; }
cp -r "$build/bin/manual" "$folder/manual"
rm -f "$folder/manual/images/pictures.txt"
cp "$root/README.md" "$folder/README.md"
cp "$root/examples/README.md" "$folder/labs/README.md"
for program in "${programs[@]}"; do
  if [ -f "$root/apps/$program/README.md" ]; then
    cp "$root/apps/$program/README.md" "$folder/docs/$program.md"
  fi
done
cp "$root/LICENSE" "$folder/LICENSE.txt"
cp "$qt"/licenses/* "$folder/licenses/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$folder/licenses/gcc-runtime-debian-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$folder/licenses/mingw-w64-debian-copyright.txt"
cp "$root/packaging/windows/LICENSES.txt" "$folder/licenses/README.txt"

# The zip, made by CMake so that no other archiver is needed.
(cd "$out" && cmake -E tar cf "$name.zip" --format=zip "$name")

# The setup program. The uninstaller removes exactly the files and folders put there.
list="$out/uninstall-files.nsh"
(
  cd "$folder"
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|^|  Delete "$INSTDIR\\|; s|$|"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|^|  RMDir "$INSTDIR\\|; s|$|"|'
) >"$list"
size_kb=$(du -sk "$folder" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 -DSOURCE="$folder" -DVERSION="$version" -DSIZE_KB="$size_kb" \
  -DFILE_LIST="$list" -DICON="$build/icons/windows/org.analogsuite.Orbalis.ico" \
  -DOUTFILE="$out/analog-suite-$version-setup.exe" "$root/packaging/windows/setup.nsi" >&2
echo "Windows packages in $out:" >&2
ls -l "$out" >&2
