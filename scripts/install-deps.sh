#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need (Debian 12, as root).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6test6 libgl-dev
  libpugixml-dev mdbtools-dev mdbtools
  clang-format-14
  xvfb xauth x11-utils x11-apps imagemagick fonts-dejavu-core xdotool
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
