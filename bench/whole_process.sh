#!/usr/bin/env bash
# Whole-process timings of the command-line companions, with hyperfine (Debian package
# "hyperfine"): vizor-render of eight binary signals of 1048576 samples, fitted to slot 1, beside
# its start-up alone (no file); zel-gen --text writing 9830101 samples.
#   bench/whole_process.sh [BIN_DIR] [CPU]
# BIN_DIR is a Release build's bin folder (default build/release/bin), CPU the core to pin to.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/release/bin}" && pwd)
cpu=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1024 Hz from 0 to 1023.999: exactly 1048576 samples each (the time step is a power of two).
files=()
for k in 1 2 3 4 5 6 7 8; do
  "$bin/zel-gen" --freq 1024 --start 0 --end 1023.999 "Sin(t*$k/100)+0.1*Cos(t*$k)" \
    "$work/s$k.dbn" 2>/dev/null
  files+=("$work/s$k.dbn")
done

taskset -c "$cpu" hyperfine -N -w 3 -r 30 \
  "$bin/vizor-render --fit 1 -o $work/eight.png ${files[*]}" \
  "$bin/vizor-render -o $work/none.png"

# 32767 Hz over 300 s: 9830101 samples.
taskset -c "$cpu" hyperfine -N -w 1 -r 10 \
  "$bin/zel-gen --text --freq 32767 --start 0 --end 300 Cos(t)+Sin(2*t) $work/long.dxt"
