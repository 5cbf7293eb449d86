#!/usr/bin/env bash
# Builds the suite as 64-bit Windows programs (scripts/build-windows.sh: Qt for Windows from
# Debian's sources, built once and then reused; the seven programs and every test) and tests them
# under wine, each part in a wine prefix of its own that is removed at the end:
#  1. every test, without a display (the window tests on Qt's offscreen platform);
#  2. on a private Xvfb, with Qt's windows platform: each window opens; vizor's picture of a lab,
#     taken from the screen, equals vizor-render.exe's; orbalis.exe started with a scheme under a
#     Cyrillic path runs it into the same bytes as orbalis-run.exe;
#  3. the setup program (scripts/package-windows.sh): a silent install, the files, the registry's
#     file types and uninstall entry, a signal file opened through its type, a silent uninstall
#     that leaves nothing behind.
# Nothing is asked. SUITE_TEST_DISPLAY=:N puts the Xvfb on that display (default: a free one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
jobs=${JOBS:-$(nproc)}
started=$SECONDS
qt=$("$root/scripts/build-windows.sh" "$build" | tail -n1)
echo "Built for Windows after $((SECONDS - started)) s"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine_run="$build/wine-run"  # wine with Qt's and the runtime's DLLs on the path

export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
scratch=$(mktemp -d "${TMPDIR:-/tmp}/suite-windows-test.XXXXXX")
xvfb_pid=
finish() {
  if [ -n "${WINEPREFIX:-}" ]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT

# A fresh wine prefix with Debian's wine fonts in its Fonts folder (without them Qt's default
# font under wine is a symbol font and the fields' texts do not show).
new_prefix() {
  if [ -n "${WINEPREFIX:-}" ]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
  WINEPREFIX="$scratch/prefix-$1"
  export WINEPREFIX
  mkdir -p "$WINEPREFIX"
  echo "Preparing the wine prefix $WINEPREFIX"
  # One server for the whole part: none shuts down while the next program starts.
  "$wineserver" -p
  timeout 300 "$wine" wineboot --init </dev/null >/dev/null 2>&1
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
}
windows_path() { echo "Z:${1//\//\\}"; }

# 1. Every test, without a display.
new_prefix tests
echo "zel-gen.exe against zel-gen"
(cd "$scratch" &&
  timeout 120 "$wine_run" "$build/bin/zel-gen.exe" 'Sin(t)' sine.dbn </dev/null 2>/dev/null)
if [ -x "$root/build/test/bin/zel-gen" ]; then
  (cd "$scratch" && "$root/build/test/bin/zel-gen" 'Sin(t)' linux.dbn 2>/dev/null)
  cmp "$scratch/sine.dbn" "$scratch/linux.dbn"
  echo "zel-gen.exe wrote the same $(stat -c %s "$scratch/sine.dbn") bytes as zel-gen"
else
  echo "No Linux zel-gen in build/test (scripts/test.sh builds it): its bytes are not compared."
fi
echo "The programs' resources, subsystems and command lines"
/usr/bin/python3 "$root/scripts/check-windows-programs.py" "$build/bin"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for program in orbalis zel vizor orbalis-run zel-gen vizor-render vizor-calc; do
  said=$("$wine_run" "$build/bin/$program.exe" --version </dev/null 2>/dev/null | tr -d '\r')
  [ "$said" = "$program $version" ] || { echo "$program.exe --version said \"$said\"" >&2; exit 1; }
  status=0
  "$wine_run" "$build/bin/$program.exe" --no-such-option </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || { echo "$program.exe ended a usage error with $status" >&2; exit 1; }
done
echo "  each answers --version and ends a usage error with status 2"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600 </dev/null)
echo "Tests under wine done after $((SECONDS - started)) s"

# 2. The windows on a display of their own.
python=/usr/bin/python3
if [ -n "${SUITE_TEST_DISPLAY:-}" ]; then
  display=$SUITE_TEST_DISPLAY
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
else
  exec 5>"$scratch/display"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  display=":$(cat "$scratch/display")"
fi
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
new_prefix windows
# Waits for a window whose title is $1; prints its X id.
wait_window() {
  local id
  for _ in $(seq 120); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  echo "No window \"$1\" appeared" >&2
  return 1
}
# Waits until the window $1 (an X id) is gone.
wait_gone() {
  for _ in $(seq 60); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.5
  done
}
stop_programs() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  "$wineserver" -p
}
shot() { import -display "$DISPLAY" -window root "$scratch/$1.png"; }

lab="$scratch/lab"
mkdir -p "$lab"
cp "$root/examples/lissajous/lissajous.dbn" "$lab/"
echo "vizor.exe on the Lissajous lab, against vizor-render.exe"
(cd "$lab" && setsid -f "$wine_run" "$build/bin/vizor.exe" "$(windows_path "$lab/lissajous.dbn")" \
  </dev/null >/dev/null 2>&1)
# The rescale question is answered Yes (its default button), as vizor-render's --fit 1 does.
question=$(wait_window "Переустановка масштаба")
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key --window "$question" Return
wait_gone "$question"
sleep 2
shot vizor
(cd "$lab" && timeout 120 "$wine_run" "$build/bin/vizor-render.exe" --fit 1 -o render.png \
  "$(windows_path "$lab/lissajous.dbn")" </dev/null)
"$python" "$root/scripts/find-picture.py" "$scratch/vizor.png" "$lab/render.png"
stop_programs

echo "zel.exe opens"
(cd "$lab" && setsid -f "$wine_run" "$build/bin/zel.exe" </dev/null >/dev/null 2>&1)
wait_window "Генератор" >/dev/null
sleep 1
shot zel
stop_programs

echo "orbalis.exe runs a scheme under a Cyrillic path"
cyrillic="$scratch/Лабораторная работа"
mkdir -p "$cyrillic/окно" "$cyrillic/без окна"
cp "$root/examples/harmonic/harmonic.skm" "$cyrillic/окно/гармоника.skm"
cp "$root/examples/harmonic/harmonic.skm" "$cyrillic/без окна/гармоника.skm"
(cd "$cyrillic/без окна" && timeout 300 "$wine_run" "$build/bin/orbalis-run.exe" \
  "$(windows_path "$cyrillic/без окна/гармоника.skm")" </dev/null >/dev/null)
(cd "$cyrillic/окно" && setsid -f "$wine_run" "$build/bin/orbalis.exe" \
  "$(windows_path "$cyrillic/окно/гармоника.skm")" </dev/null >/dev/null 2>&1)
notice=$(wait_window "Предупреждение")
xdotool windowfocus --sync "$notice" 2>/dev/null || true
xdotool key --window "$notice" Return
window=$(wait_window "Orbalis - \\[гармоника\\]")
# In Russian from the keyboard: Alt+В and В open the menu "Вычислить" (wine may take the first
# Alt+В as Alt alone, which puts the focus on the menu bar, where В opens it) and Enter takes its
# item "Вычислить"; on the calculation panel, Tab enters the first time field, where Enter presses
# "Вы&числить все". Its own Alt+Ч cannot be typed here: xdotool types a Cyrillic letter that the
# X keyboard lacks on one spare key, and wine keeps the first letter it saw there.
xdotool windowfocus --sync "$window" 2>/dev/null || true
for key in alt+Cyrillic_ve Cyrillic_ve Return Tab Return; do
  xdotool key --window "$window" "$key"
  sleep 1
done
wait_window "Сообщение" >/dev/null
shot orbalis
stop_programs
for file in "$cyrillic/без окна"/гармоника-*.dbn; do
  cmp "$file" "$cyrillic/окно/$(basename "$file")"
  echo "  $(basename "$file"): the same $(stat -c %s "$file") bytes as orbalis-run.exe's"
done
if [ -x "$root/build/test/bin/orbalis-run" ]; then
  mkdir -p "$scratch/linux"
  cp "$root/examples/harmonic/harmonic.skm" "$scratch/linux/гармоника.skm"
  (cd "$scratch/linux" && "$root/build/test/bin/orbalis-run" гармоника.skm >/dev/null 2>&1)
  for file in "$scratch/linux"/гармоника-*.dbn; do
    cmp "$file" "$cyrillic/окно/$(basename "$file")"
  done
  echo "  and the same as the Linux orbalis-run's"
fi

# 3. The setup program.
SUITE_WINDOWS_BUILT=1 "$root/scripts/package-windows.sh" "$build"
setup=$(ls "$root"/build/windows-package/analog-suite-*-setup.exe)
new_prefix setup
echo "Installing silently: $(basename "$setup")"
timeout 300 "$wine" "$setup" /S </dev/null
installed="$WINEPREFIX/drive_c/Program Files/Analog Suite"
package=$(ls -d "$root"/build/windows-package/analog-suite-*-windows-x64)
(cd "$package" && find . -type f | sort) >"$scratch/package-files"
(cd "$installed" && find . -type f ! -name uninstall.exe | sort) >"$scratch/installed-files"
diff "$scratch/package-files" "$scratch/installed-files"
echo "  $(wc -l <"$scratch/installed-files") files in place"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Аналоговые вычисления"
for entry in "Аналоговый вычислитель Orbalis" "Генератор функций Zel" "Осциллограф Vizor"; do
  [ -f "$menu/$entry.lnk" ] || { echo "No Start-menu entry $entry" >&2; exit 1; }
  strings -el "$menu/$entry.lnk" | grep -qxF '%USERPROFILE%\Documents' ||
    { echo "The Start-menu entry $entry does not start in the documents folder" >&2; exit 1; }
done
echo "  Start-menu entries in place, starting in the documents folder"
reg_has() {  # key value-text
  "$wine" reg query "$1" 2>/dev/null | tr -d '\r' | grep -qF "$2" ||
    { echo "The registry has no \"$2\" under $1" >&2; exit 1; }
}
for type in ".dbn AnalogSuite.Signal vizor" ".dxt AnalogSuite.TextSignal vizor" \
  ".skm AnalogSuite.Scheme orbalis" ".zel AnalogSuite.Formula zel"; do
  read -r extension class program <<<"$type"
  reg_has "HKLM\\Software\\Classes\\$extension" "$class"
  reg_has "HKCR\\$class\\shell\\open\\command" "\\$program.exe\" \"%1\""
  reg_has "HKCR\\$class\\DefaultIcon" "\\$program.exe,0"
done
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\AnalogSuite'
reg_has "$uninstall_key" \
  'QuietUninstallString    REG_SZ    "C:\Program Files\Analog Suite\uninstall.exe" /S'
# "reg query" prints other letters than ASCII as "?" here; its export keeps them.
"$wine" reg export "$uninstall_key" "$scratch/uninstall.reg" /y >/dev/null 2>&1
iconv -f UTF-16LE -t UTF-8 "$scratch/uninstall.reg" | tr -d '\r' |
  grep -qxF '"DisplayName"="Аналоговые вычисления"' ||
  { echo "The uninstall entry has no Russian name" >&2; exit 1; }
echo "  File types and the uninstall entry in the registry"
signal="$scratch/Сигналы"
mkdir -p "$signal"
cp "$root/examples/lissajous/lissajous.dbn" "$signal/фигура.dbn"
"$wine" start /unix "$signal/фигура.dbn" </dev/null >/dev/null 2>&1
wait_window "Осцилограф" >/dev/null
echo "  A .dbn opened through its file type starts vizor"
stop_programs
timeout 300 "$wine" "C:\\Program Files\\Analog Suite\\uninstall.exe" /S </dev/null
# The uninstaller goes on as a copy of itself in the temporary folder, which removes the original.
for _ in $(seq 120); do
  [ -e "$installed" ] || break
  sleep 0.5
done
left=0
[ -e "$installed" ] && { echo "Left behind: $(find "$installed")" >&2; left=1; }
[ -e "$menu" ] && { echo "Left behind: $menu" >&2; left=1; }
for key in "$uninstall_key" 'HKLM\Software\Classes\AnalogSuite.Signal' \
  'HKLM\Software\Classes\AnalogSuite.TextSignal' 'HKLM\Software\Classes\AnalogSuite.Scheme' \
  'HKLM\Software\Classes\AnalogSuite.Formula' 'HKLM\Software\Classes\.dbn' \
  'HKLM\Software\Classes\.dxt' 'HKLM\Software\Classes\.skm' 'HKLM\Software\Classes\.zel'; do
  if "$wine" reg query "$key" >/dev/null 2>&1; then
    echo "Left behind in the registry: $key" >&2
    left=1
  fi
done
[ "$left" = 0 ]
echo "  The uninstaller left nothing behind"
echo "Windows tests passed after $((SECONDS - started)) s"
