#!/usr/bin/env bash
# Makes docs/screenshots/main-nl.png and main-uk.png: the main window in Dutch and in
# English, in the demo sandbox under Xvfb. Expects the program built (BUILD_DIR, default ./build).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
out="$here/docs/screenshots"
mkdir -p "$out"
for taal in NL UK; do
  lower="$(echo "$taal" | tr 'A-Z' 'a-z')"
  raw="$(mktemp --suffix=.png)"
  CARRIVANE_DEMO_NO_BUILD=1 BUILD_DIR="$build" TAAL="$taal" DEMO_MEMBER=Anna SCREENSHOT="$raw" DISPLAY="" \
    bash "$here/scripts/run-demo.sh" > /dev/null
  # The window sits at the top left of the virtual screen; keep the window only.
  convert "$raw" -trim +repage "$out/main-$lower.png"
  rm -f "$raw"
  echo "$out/main-$lower.png"
done
