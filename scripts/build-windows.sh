#!/usr/bin/env bash
# Builds Vesk for 64-bit Windows on Debian: installs the cross compilers and Wine (never the
# Linux SDL packages), builds SDL, SDL_mixer and libmikmod from Debian's sources once per
# machine (scripts/windows-libs.sh keeps them in a cache), builds the data generator for this
# machine, then cross-builds the game, its tests and its data into build-windows/:
#   build-windows/run     vesk.exe with its sprites and sound
#   build-windows/tests   the tests, run under Wine by `scripts/test.sh --windows`
#   scripts/build-windows.sh [CMAKE_OPTION...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build-windows"
mkdir -p "$dir"
# Wine's recommendations would bring SDL2, which would change the SDL the Linux builds find;
# setup.sh installs without them.
"$root/scripts/setup.sh" "$dir/apt.log" g++ cmake make pkg-config zlib1g-dev mingw-w64 \
    libz-mingw-w64-dev wine wine64 dpkg-dev googletest
libs="$("$root/scripts/windows-libs.sh" "$dir/libs.log")"

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# The generator runs here, so the Windows data is byte for byte the Linux data.
"$root/scripts/build.sh" "$dir/host" -DVESK_GENERATOR_ONLY=ON "${launcher[@]}" >/dev/null
"$root/scripts/build.sh" "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-toolchain.cmake" \
    -DVESK_WINDOWS_LIBS="$libs" -DVESK_HOST_GENERATOR="$dir/host/tools/gen/vesk_gen" \
    -DVESK_BENCHMARKS=OFF "${launcher[@]}" "$@"
