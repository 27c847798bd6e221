#!/usr/bin/env bash
# Cross-builds the Windows services (src/platform/windows) and their tests with mingw-w64
# and runs them under Wine. Needs no display. Build folder: $WINDOWS_BUILD_DIR, by default
# build-windows/ in the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${WINDOWS_BUILD_DIR:-$here/build-windows}"

bash "$here/scripts/install-windows-deps.sh"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$here/src/platform/windows" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" "${launcher[@]}"
cmake --build "$build" -j"${BUILD_JOBS:-2}"

# A Wine of its own inside the build folder, quiet, without a display, and with a home of
# its own: the recycle bin of the delete tests lands there.
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="$build/home"
export XDG_DATA_HOME="$HOME/.local/share"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_DATA_HOME" "$WINEPREFIX"

# Without a persistent server, ctest waits on Wine's helper processes after the first run.
wineserver -p
trap 'wineserver -k || true' EXIT
wine cmd /c exit >/dev/null 2>&1 || true

cd "$build"
ctest --output-on-failure --timeout 300
