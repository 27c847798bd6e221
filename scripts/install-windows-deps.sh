#!/usr/bin/env bash
# Installs what the Windows cross-build and its tests under Wine need (Debian 12, as root):
# mingw-w64 with posix threads (the compilers Qt for Windows was built with), Debian's Qt
# host tools (moc, rcc, uic), Wine, and GoogleTest's sources.
set -euo pipefail

packages=(cmake ninja-build pkg-config g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
          binutils-mingw-w64-x86-64 qt6-base-dev-tools wine64 wine googletest)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
