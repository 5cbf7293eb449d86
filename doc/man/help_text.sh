#!/usr/bin/env bash
# help_text.sh PROGRAM OPTION: what PROGRAM prints for OPTION (--help or --version), in the shape
# help2man reads: "Usage:" with the usage on one line, "-h, --help" for CLI11's "-h,--help", and
# the "Positionals:" list moved after the options as "Arguments:", so that the description stays
# one section. Prints nothing when PROGRAM fails, so that help2man stops instead of writing an
# empty page.
set -euo pipefail
export ASAN_OPTIONS=detect_leaks=0
text=$("$1" "$2" 2>/dev/null)
awk '
  usage && /^        / { sub(/^ +/, " "); line = line $0; next }
  usage { print line; usage = 0 }
  /^usage:/ { sub(/^usage:/, "Usage:"); line = $0; usage = 1; next }
  /^Positionals:$/ { arguments = "Arguments:\n"; inside = 1; next }
  inside && /^ / { arguments = arguments $0 "\n"; next }
  { inside = 0 }
  /^ +-[[:alnum:]],--/ { sub(/,--/, ", --") }
  { print }
  END {
    if (usage) print line
    if (arguments != "") printf "\n%s", arguments
  }
' <<<"$text"
