#!/usr/bin/env bash
# Cross-builds the Windows program and its tests (scripts/build-windows.sh) and runs the
# tests under Wine, in a Wine of its own in the build folder. Needs no display: the window
# tests use Qt's offscreen platform.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${WINDOWS_BUILD_DIR:-$here/build-windows}"
export WINDOWS_BUILD_DIR="$build"

bash "$here/scripts/build-windows.sh"

. "$here/scripts/wine-prefix.sh"
wine_prefix "$build"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

# The removable drive E: of the end-to-end test, which reads it through Z: as well.
export CARRIVANE_DRIVE_E="$build/removable-e"
wine_removable_drive e: "$CARRIVANE_DRIVE_E"

# Without a persistent server, ctest waits on Wine's helper processes after the first run.
wineserver -p
trap 'wineserver -k || true' EXIT
wine cmd /c exit > /dev/null 2>&1 || true

cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
