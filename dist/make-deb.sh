#!/usr/bin/env bash
# Makes vesk_VERSION_ARCH.deb from a build of its own in BUILD_FOLDER/deb: Debian's places for
# games (/usr/games/vesk, /usr/share/games/vesk) and Debian's hardening flags, while the
# development build in BUILD_FOLDER keeps its own layout, flags and debugging symbols.
#   make-deb.sh BUILD_FOLDER [OUTPUT_FOLDER]   the .deb goes to OUTPUT_FOLDER (default BUILD_FOLDER)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
out=$(mkdir -p "${2:-$build}" && cd "${2:-$build}" && pwd)
dir=$build/deb

# Fortified functions, relro and immediate binding, as Debian builds its packages.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() {
    (cd "$root" && dpkg-buildflags --get "$1")
}
# CMake takes no preprocessor flags of its own: they go with the compiler's.
cflags="$(flags CFLAGS) $(flags CPPFLAGS)"
cxxflags="$(flags CXXFLAGS) $(flags CPPFLAGS)"
# The development build's compiler launcher (ccache) serves this build as well.
launcher=$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$build/CMakeCache.txt" \
    2>/dev/null || true)

cmake -S "$root" -B "$dir" -DVESK_DEB=ON -DVESK_BENCHMARKS=OFF \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DVESK_GAME_DATADIR=share/games/vesk \
    -DCMAKE_STRIP="$root/cmake/strip-deb.sh" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
# The build's progress goes to stderr: stdout names the package alone.
cmake --build "$dir" -j "$(nproc)" --target vesk_installed_files >&2
# Prints where the package went.
(cd "$dir" && cpack -G DEB -B "$out") | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'
