#!/usr/bin/env bash
# install_test.sh BUILD_DIR PROBE_PLUGIN_DIR MIME_PROBE: installs the built suite into a staging
# folder (DESTDIR) and checks it from there alone: the programs, the generator's tables, the
# oscilloscope's picture and window, the manual pages, the desktop entries, the file types, the
# metainfo, the icons, the documents and the user manual (F1 in each window). The build folder is
# left off every path the installed programs see.
set -euo pipefail
build=$1
probe_plugins=$2
mime_probe=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
fail=0
check() {  # check DESCRIPTION COMMAND...: runs the command, reports a failure and goes on
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what"
    fail=1
  fi
}

DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log"
usr=$stage/usr
bin=$usr/bin
share=$usr/share

# Exactly the seven programs, nothing built for tests, benchmarks or fuzzing.
check "the seven programs in bin/" \
  test "$(cd "$bin" && ls | sort | tr '\n' ' ')" = "orbalis orbalis-run vizor vizor-calc vizor-render zel zel-gen "
check "no build folder in the programs' search paths" \
  bash -c "! readelf -d '$bin'/* | grep -E 'R(UN)?PATH' | grep -qF '$build'"
check "the tables in the data folder" \
  test "$(stat -c %s "$share/analog-suite/syntax.dat" "$share/analog-suite/semantic.dat" | tr '\n' ' ')" = "81 169 "
for doc in README.md orbalis-run.md zel-gen.md vizor-render.md vizor-calc.md; do
  check "document $doc" test -s "$share/doc/analog-suite/$doc"
done

# The programs run from the installed tree, in a folder of their own.
mkdir -p "$work/lab"
cd "$work/lab"
export PATH=$bin:/usr/bin:/bin
check "zel-gen finds its tables in the data folder" \
  "$bin/zel-gen" --remark lab 'Sin(t)' lab-1.dbn
check "zel-gen wrote 101 samples" test "$(stat -c %s lab-1.dbn 2>/dev/null)" = 511
check "vizor-render renders" "$bin/vizor-render" -o picture.png lab-1.dbn
check "the picture is a 460 x 381 PNG" \
  bash -c "file picture.png | grep -q 'PNG image data, 460 x 381'"
check "vizor-calc measures" bash -c "'$bin/vizor-calc' lab-1.dbn | grep -qx 'a.samples=101'"

# The ready labs in the data folder; one copied out runs, started from another folder.
labs=$share/analog-suite/examples
check "the twelve labs in the data folder" \
  test "$(cd "$labs" && ls -d */ | tr -d / | sort | tr '\n' ' ')" = \
  "beats chain chaos damped exponent harmonic lag limiter lissajous projectile replay resonance "
check "each lab with its README" \
  test "$(cd "$labs" && ls */README.md | wc -l)" = 12
check "the chaotic circuit's reference and pictures" \
  test -s "$labs/chaos/reference.dbn" -a -s "$labs/chaos/phase.png" -a -s "$labs/chaos/oscilloscope.png"
cp -r "$labs/resonance" "$work/resonance"
check "a lab of three schemes runs each" bash -c "cd '$work/resonance' &&
  '$bin/orbalis-run' omega05.skm && '$bin/orbalis-run' omega1.skm && '$bin/orbalis-run' omega2.skm" \
  2>"$work/resonance.txt"
check "each wrote its watch files" \
  test "$(stat -c %s "$work/resonance/omega2-1.dbn" 2>/dev/null)" = 5231
cp -r "$labs/replay" "$work/replay"
check "a lab copied out of the data folder runs" \
  "$bin/orbalis-run" "$work/replay/replay.skm" 2>"$work/replay.txt"
check "the lab wrote its watch files" \
  test "$(stat -c %s "$work/replay/replay-2.dbn" 2>/dev/null)" = 511

# Every program: --help and --version to standard output with 0, an unknown option to standard
# error with 2, and the usage named there.
for program in orbalis zel vizor orbalis-run zel-gen vizor-render vizor-calc; do
  check "$program --help" bash -c "'$bin/$program' --help 2>/dev/null | grep -q '^usage: $program'"
  check "$program --version" \
    bash -c "test \"\$('$bin/$program' --version 2>/dev/null)\" = '$program $(cat "$build/suite-version.txt")'"
  set +e
  "$bin/$program" --no-such-option >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  set -e
  check "$program: unknown option exits 2" test "$status" = 2
  check "$program: unknown option prints nothing on standard output" test ! -s "$work/out.txt"
  check "$program: unknown option shows the usage" grep -q "^usage: $program" "$work/err.txt"
done

# The installed oscilloscope opens a file named on its command line, offscreen; a plugin that
# only looks at its windows answers its dialogs and reports what the window shows. The windows
# get a runtime folder of the test's own, where the oscilloscope's link lives: none meets an
# oscilloscope or a generator that the user has open.
mkdir -m 700 "$work/runtime"
probe() {  # a window program with the probe; never longer than a minute
  XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=$probe_plugins \
    QT_QPA_GENERIC_PLUGINS=windowprobe timeout 60 "$@"
}
check "vizor opens its file argument" probe "$bin/vizor" lab-1.dbn 2>"$work/vizor.txt"
check "vizor asked the rescale prompt once" \
  test "$(grep -c '^dialog Переустановка масштаба' "$work/vizor.txt")" = 1
check "vizor shows the signal in its legend, with its icon" \
  grep -qE '^window Осцилограф icon=yes: (.* \| )?lab( \| |$)' "$work/vizor.txt"
check "vizor ends normally after a bad file argument" probe "$bin/vizor" missing.dbn 2>"$work/bad.txt"
check "vizor reports the bad file argument" grep -q '^dialog Ошибка!!!: .*missing.dbn' "$work/bad.txt"
[ "$fail" = 0 ] || cat "$work/vizor.txt" "$work/bad.txt"

# The user manual in the documentation folder, whole: its pages, their style and the pictures
# they show. F1 in each installed window hands the installed manual's first page to the browser
# (the probe replaces the browser and prints what it was given).
manual=$share/doc/analog-suite/manual
for page in index start orbalis zel vizor files labs companions troubleshooting keys; do
  check "manual page $page.html" test -s "$manual/$page.html"
done
check "the manual's style" test -s "$manual/manual.css"
for picture in $(grep -oh 'src="images/[^"]*"' "$manual"/*.html | sed 's/^src="//; s/"$//' | sort -u); do
  check "manual picture $picture" bash -c "file '$manual/$picture' | grep -q 'PNG image data'"
done
for program in orbalis zel vizor; do
  WINDOW_PROBE_KEY=F1 probe "$bin/$program" 2>"$work/f1.txt" || echo "$program ended badly" >>"$work/f1.txt"
  check "F1 in $program opens the installed manual" grep -qx "url $manual/index.html" "$work/f1.txt"
  [ "$fail" = 0 ] || cat "$work/f1.txt"
done

# Every program's manual page renders without a warning, with the usage as its synopsis, the
# program's options, and every text of its --help that is not ASCII (the Russian captions).
for program in orbalis zel vizor orbalis-run zel-gen vizor-render vizor-calc; do
  page=$share/man/man1/$program.1.gz
  check "manual page of $program" test -s "$page"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/man.txt" 2>"$work/man-warnings.txt" ||
    echo "man failed" >>"$work/man-warnings.txt"
  check "man -l $program.1.gz: no warning" bash -c "! grep . '$work/man-warnings.txt'"
  check "$program(1) names the program" \
    bash -c "grep -A1 -x NAME '$work/man.txt' | grep -qE '^       $program +- '"
  check "$program(1) has the usage as its synopsis" \
    bash -c "grep -A1 -x SYNOPSIS '$work/man.txt' | grep -q '^       $program '"
  check "$program(1) lists --help and --version" \
    bash -c "grep -qx '       -h, --help' '$work/man.txt' && grep -qx '       --version' '$work/man.txt'"
  gzip -dc "$page" >"$work/man-source.txt"
  "$bin/$program" --help | LC_ALL=C.UTF-8 grep -oP '[^\x00-\x7F]+' | sort -u >"$work/non-ascii.txt" || true
  while read -r word; do
    check "$program(1) keeps \"$word\" of its --help" grep -qF "$word" "$work/man-source.txt"
  done <"$work/non-ascii.txt"
done
[ "$fail" = 0 ] || cat "$work/man-warnings.txt"

# The desktop files, the MIME package and the metainfo validate.
for entry in "$share"/applications/*.desktop; do
  check "desktop-file-validate $(basename "$entry")" desktop-file-validate "$entry"
done
check "three desktop entries" test "$(ls "$share"/applications/*.desktop | wc -l)" = 3
check "appstreamcli validate" \
  appstreamcli validate --no-net "$share/metainfo/org.analogsuite.AnalogSuite.metainfo.xml"
check "update-mime-database" update-mime-database "$share/mime"
check "update-desktop-database" update-desktop-database "$share/applications"
check "signal files open in vizor" \
  grep -q '^application/x-analog-suite-signal=org.analogsuite.Vizor.desktop' \
  "$share/applications/mimeinfo.cache"
check "schemes open in orbalis" \
  grep -q '^application/x-analog-suite-scheme=org.analogsuite.Orbalis.desktop' \
  "$share/applications/mimeinfo.cache"
check "descriptions open in zel" \
  grep -q '^text/x-analog-suite-formula=org.analogsuite.Zel.desktop' \
  "$share/applications/mimeinfo.cache"
# Types by name, and a scheme by its signature alone.
printf 'Orbalis2' >"$work/lab/scheme-without-extension"
printf '[Zel]\r\n' >"$work/lab/wave.zel"
cp lab-1.dbn lab-1.dxt
types=$(XDG_DATA_DIRS=$share:/usr/share XDG_DATA_HOME=$work/none "$mime_probe" \
  lab-1.dbn lab-1.dxt "$work/lab/scheme-without-extension" wave.zel | tr '\n' ' ')
check "file types (got: $types)" test "$types" = \
  "application/x-analog-suite-signal text/x-analog-suite-signal application/x-analog-suite-scheme text/x-analog-suite-formula "

# The icons: scalable and every size, for the three programs, of the size they say.
for name in org.analogsuite.Orbalis org.analogsuite.Zel org.analogsuite.Vizor; do
  check "$name.desktop names its icon" grep -qx "Icon=$name" "$share/applications/$name.desktop"
  check "$name.svg" bash -c "file '$share/icons/hicolor/scalable/apps/$name.svg' | grep -q SVG"
  for size in 16 22 24 32 48 64 128 256; do
    check "$name ${size}px" bash -c \
      "file '$share/icons/hicolor/${size}x${size}/apps/$name.png' | grep -q 'PNG image data, $size x $size'"
  done
done

exit "$fail"
