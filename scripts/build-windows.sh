#!/usr/bin/env bash
# Cross-builds the Windows program and its tests with mingw-w64 and Qt for Windows into
# ./build-windows (or $WINDOWS_BUILD_DIR), and lays out the deployed folder in its deploy/.
# Qt for Windows comes from one setting, CARRIVANE_WINDOWS_TOOLCHAIN: a folder holding
# qt6-mingw-x86_64.tar.xz (unpacked into the build folder), the archive itself, or an
# unpacked Qt for Windows; by default ../shared/toolchains beside the repository. Extra
# arguments name the targets to build (default: all, that is the programs and the tests).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${WINDOWS_BUILD_DIR:-$here/build-windows}"
toolchain="${CARRIVANE_WINDOWS_TOOLCHAIN:-$here/../shared/toolchains}"
archive_name=qt6-mingw-x86_64.tar.xz

if [ -d "$toolchain" ] && [ -f "$toolchain/$archive_name" ]; then
  archive="$toolchain/$archive_name"
elif [ -f "$toolchain" ]; then
  archive="$toolchain"
elif [ -d "$toolchain/lib/cmake/Qt6" ]; then
  archive=""
  qt="$(cd "$toolchain" && pwd)"
else
  echo "build-windows: no Qt for Windows in $toolchain; set CARRIVANE_WINDOWS_TOOLCHAIN to a folder with $archive_name (Qt 6, pugixml and libmdb cross-built for x86_64-w64-mingw32, see the README's \"Windows\")" >&2
  exit 1
fi

bash "$here/scripts/install-windows-deps.sh"

mkdir -p "$build"
if [ -n "$archive" ]; then
  # Unpacked again only when the archive changed.
  qt="$build/qt6-mingw"
  stamp="$(stat -c '%s %Y' "$archive")"
  if [ ! -d "$qt" ] || [ "$(cat "$build/qt6-mingw.stamp" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$qt"
    tar -xJf "$archive" -C "$build"
    echo "$stamp" > "$build/qt6-mingw.stamp"
  fi
fi

# -O1 without debug info: compiles in about 60% of the time of -O3, and neither the tests
# under Wine nor the program need more.
args=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG"
      -DCARRIVANE_WERROR=ON -DCARRIVANE_BENCHMARKS=OFF
      "-DCMAKE_TOOLCHAIN_FILE=$here/cmake/mingw-w64-x86_64.cmake" "-DCMAKE_PREFIX_PATH=$qt")
if command -v ccache > /dev/null; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" "${args[@]}" > /dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(all)
cmake --build "$build" -j"${BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"
# The deployed folder needs both programs, which only a build of everything makes sure of.
if [ "${targets[*]}" != all ]; then
  exit 0
fi
rm -rf "$build/deploy"
cmake --install "$build" --prefix "$build/deploy/Carrivane" > /dev/null
echo "build-windows: the program for Windows is in $build/deploy/Carrivane"
