#!/usr/bin/env bash
# Builds Vesk for web browsers on Debian: installs Emscripten and Chromium (for the browser
# tests), builds the libraries from source once per machine (scripts/web-libs.sh keeps them in
# a cache), builds the data generator for this machine, then builds the game, its data and its
# page into build-web/:
#   build-web/vesk-web                 the page: any static web server can serve this folder
#   build-web/vesk-VERSION-web.zip     that folder, zipped
#   scripts/build-web.sh [--sdl12-compat TARBALL] [CMAKE_OPTION...]
#   --sdl12-compat TARBALL   sdl12-compat 1.2.60's release, when the cache has none yet
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build-web"
tarball=""
if [ "${1:-}" = "--sdl12-compat" ]; then
    tarball="$(realpath "${2:?--sdl12-compat needs the tarball}")"
    shift 2
fi
mkdir -p "$dir"
"$root/scripts/setup.sh" "$dir/apt.log" g++ cmake make pkg-config zlib1g-dev dpkg-dev emscripten \
    nodejs chromium zip googletest
libs="$("$root/scripts/web-libs.sh" "$dir/libs.log" "$tarball")"
# shellcheck source=scripts/web/emcc-env.sh
source "$root/scripts/web/emcc-env.sh"
prepare_emcc_cache "$dir/libs.log"

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# The generator runs here, so the browser's data is byte for byte the Linux data.
"$root/scripts/build.sh" "$dir/host" -DVESK_GENERATOR_ONLY=ON "${launcher[@]}" >/dev/null
echo "Building the browser game ..." >&2
emcmake cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVESK_WEB_LIBS="$libs" \
    -DVESK_HOST_GENERATOR="$dir/host/tools/gen/vesk_gen" -DVESK_BENCHMARKS=OFF "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"

# The zip holds the folder vesk-web: entries sorted and dated by the last commit, so that the
# same sources give the same zip.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$dir/CMakeCache.txt")"
stamp="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1767225600)"
zip="$dir/vesk-$version-web.zip"
find "$dir/vesk-web" -exec touch -h -d "@$stamp" {} +
rm -f "$zip"
(cd "$dir" && find vesk-web | LC_ALL=C sort | TZ=UTC zip -X -9 -q "$zip" -@)
echo "$dir/vesk-web" >&2
echo "$zip ($(du -k "$zip" | cut -f1) KiB)" >&2
