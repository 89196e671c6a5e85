#!/usr/bin/env bash
# Builds the libraries of the browser game with emcc and prints the folder they were installed
# to: SDL2, the SDL 1.2 API over it (sdl12-compat, linked statically), libmikmod, SDL_mixer 1.2
# and zlib, and Google Benchmark for the benchmarks' page. All but sdl12-compat come from
# Debian's own source packages; sdl12-compat's is not on Debian's mirror here, so its upstream
# release is taken from this cache or from the path given.
# The build lands in a cache outside the clone, keyed by this script and its patches (they hold
# every flag), with a stamp naming the versions built: a second run, and every fresh clone on
# the same machine, uses it as it is.
#   scripts/web-libs.sh LOG [SDL12_COMPAT_TARBALL]
#   LOG   the build's output (its path is printed when a step fails)
#
# No configure script runs: under emcc each of its checks is a slow compile, and SDL2 alone has
# about 300. Every library is compiled from its source files with the configuration the
# platform needs written down here (SDL2 ships its own for Emscripten), only the parts the game
# uses, one file per core at a time.
set -euo pipefail
log="$(realpath -m "$1")"
given_tarball="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
key="$(cat "$0" "$here"/web/emcc-env.sh "$here"/web/*.patch | sha256sum | cut -c1-16)"
root="${XDG_CACHE_HOME:-$HOME/.cache}/vesk"
cache="$root/web-libs-$key"
prefix="$cache/prefix"
compat_name=sdl12-compat-1.2.60.tar.gz
compat_sha=e8747751478e708043084b3f0536c9166d03972d698c78ce5316426de8d0b00a
compat_kept="$root/$compat_name"
flags=(-O2 -w)

# Runs one step with its output appended to the log.
step() {
    local title="$1"
    shift
    echo "$title" >&2
    echo "== $title" >>"$log"
    if ! "$@" >>"$log" 2>&1; then
        echo "Failed; the output is in $log" >&2
        exit 1
    fi
}

# emcc writes its system libraries into a cache of its own; Debian's is prebuilt but belongs to
# root, so each build works on a private copy of it.
# shellcheck source=scripts/web/emcc-env.sh
source "$here/web/emcc-env.sh"

# sdl12-compat's release, checked against the digest it was published with; kept beside the
# library caches so that later builds need no path.
find_compat_tarball() {
    local candidate
    for candidate in "$given_tarball" "$compat_kept"; do
        [ -n "$candidate" ] && [ -f "$candidate" ] || continue
        if [ "$(sha256sum "$candidate" | cut -d' ' -f1)" != "$compat_sha" ]; then
            echo "$candidate is not sdl12-compat 1.2.60: its SHA-256 is not $compat_sha" >&2
            exit 1
        fi
        [ "$candidate" -ef "$compat_kept" ] || cp "$candidate" "$compat_kept"
        return
    done
    echo "sdl12-compat 1.2.60 is missing: put upstream's release-1.2.60 as $compat_kept" \
        "(SHA-256 $compat_sha) or give its path: $0 LOG TARBALL" >&2
    exit 1
}

# Fetches the source packages through a private source list, so the system's own apt set-up
# (binary lists only) stays as it is, and unpacks them with Debian's patches applied. zlib's
# security update has no source on the mirror; its release before has the same code for us.
fetch_sources() {
    local apt="$cache/apt"
    mkdir -p "$apt/lists/partial" "$apt/cache" "$cache/src"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt/src.sources"
    local options=(-o "Dir::Etc::SourceParts=$apt" -o Dir::Etc::SourceList=/dev/null
                   -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
                   -o "APT::Sandbox::User=$(id -un)" -o Debug::NoLocking=1)
    step "Fetching the source lists ..." apt-get "${options[@]}" update
    step "Fetching SDL2, SDL_mixer, libmikmod, zlib and Google Benchmark's sources ..." \
        bash -c 'cd "$1" && shift && apt-get "$@" source --download-only libsdl2 sdl-mixer1.2 \
            libmikmod zlib=1:1.2.13.dfsg-1 benchmark' - "$cache/src" "${options[@]}"
    local dsc
    for dsc in "$cache"/src/*.dsc; do
        step "Unpacking $(basename "$dsc") ..." bash -c 'cd "$1" && dpkg-source -x "$2"' - \
            "$cache/src" "$dsc"
    done
    step "Unpacking $compat_name ..." tar -xzf "$compat_kept" -C "$cache/src"
}

# Compiles each source file given (relative to SRC) into OBJ with the flags after "--" and
# archives the objects as LIB.
#   compile SRC OBJ LIB FILE... -- FLAG...
compile() {
    local src="$1" obj="$2" lib="$3"
    shift 3
    local files=()
    while [ "$1" != "--" ]; do files+=("$1"); shift; done
    shift
    mkdir -p "$obj"
    printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -I{} bash -c '
        src="$1" obj="$2" file="$3"; shift 3
        out="$obj/${file//\//_}.o"
        emcc -c "$src/$file" -o "$out" "$@"' - "$src" "$obj" {} "$@"
    rm -f "$lib"
    emar rcs "$lib" "$obj"/*.o
}

# SDL2 with its own Emscripten configuration, every public function renamed SDL2_* by a forced
# header made from SDL2's list of them, so that the SDL 1.2 API can share the program. Only
# the Emscripten and dummy back-ends, and neither WebGL nor a renderer but the software one:
# the game draws every pixel itself, and the page scales the canvas. SDL2's configuration for
# Emscripten leaves out the dummy video driver, which the headless benchmarks run on; it is only
# chosen when asked for by name, so the game still gets the canvas.
build_sdl2() {
    local src
    src="$(echo "$cache"/src/libsdl2-*/)"
    src="${src%/}"
    step "Patching SDL2 ..." bash -c 'cd "$1" && patch -p1 <"$2" && patch -p1 <"$3"' - "$src" \
        "$here/web/sdl2-thread-rename.patch" "$here/web/sdl2-audio-buffer.patch"
    sed -i -E -e 's/^#define (SDL_VIDEO_RENDER_OGL_ES2|SDL_VIDEO_OPENGL_ES2|SDL_VIDEO_OPENGL_EGL) 1$/\/* no \1 *\//' \
        -e 's/^#define SDL_VIDEO_DRIVER_EMSCRIPTEN 1$/&\n#define SDL_VIDEO_DRIVER_DUMMY 1/' \
        "$src/include/SDL_config_emscripten.h"
    {
        echo "/* SDL2's public functions as SDL2_*, for one program with the SDL 1.2 API. */"
        echo "#pragma once"
        sed -n 's/^SDL_DYNAPI_PROC([^,]*,\(SDL_[A-Za-z0-9_]*\),.*/\1/p' \
            "$src/src/dynapi/SDL_dynapi_procs.h" | sort -u | sed 's/^SDL_\(.*\)$/#define SDL_\1 SDL2_\1/'
    } >"$prefix/include/SDL2/SDL2_rename.h"
    local files
    files=$(cd "$src/src" && find . -name '*.c' | sed 's|^\./||' | grep -E \
        '^[^/]+\.c$|^(atomic|audio|cpuinfo|dynapi|events|file|libm|locale|misc|power|stdlib|timer|thread|video|render|joystick|haptic|sensor)/[^/]+\.c$|/(emscripten|dummy|disk|software|yuv2rgb|generic)/[^/]+\.c$|^timer/unix/|^loadso/dlopen/' |
        grep -v -E '^(test|main)/|/SDL_render_(gl|gles|gles2|d3d|d3d11|d3d12|psp|vita|ps2)|^video/SDL_vulkan|hidapi' | sort)
    # shellcheck disable=SC2086
    step "Building SDL2 ..." compile "$src/src" "$cache/obj/sdl2" "$prefix/lib/libSDL2.a" $files \
        -- "${flags[@]}" -I"$src/include" -include "$prefix/include/SDL2/SDL2_rename.h"
    cp "$src"/include/*.h "$prefix/include/SDL2/"
}

# The SDL 1.2 API, pointed at the SDL2 in the same program instead of loading it at run time.
# Its own list declares SDL_AtomicSet as void where SDL2 returns int: the patch mends that too.
build_sdl12_compat() {
    local src="$cache/src/sdl12-compat-1.2.60"
    step "Patching sdl12-compat ..." bash -c 'cd "$1" && patch -p1 <"$2"' - "$src" \
        "$here/web/sdl12-compat-static.patch"
    step "Building sdl12-compat ..." compile "$src/src" "$cache/obj/sdl12" "$prefix/lib/libSDL.a" \
        SDL12_compat.c -- "${flags[@]}" -DSDL12COMPAT_STATIC_SDL2 -D_REENTRANT \
        -I"$prefix/include/SDL2" -I"$src/include/SDL"
    mkdir -p "$prefix/include/SDL"
    cp "$src"/include/SDL/*.h "$prefix/include/SDL/"
}

# The loaders of every module format and the player; the mixer pulls the samples itself, so no
# output driver but the silent one.
build_mikmod() {
    local src
    src="$(echo "$cache"/src/libmikmod-*/)"
    src="${src%/}"
    cp "$src/include/mikmod.h" "$prefix/include/"
    local files
    files=$(cd "$src" && ls loaders/*.c mmio/*.c playercode/*.c depackers/*.c drivers/drv_nos.c \
        posix/strcasecmp.c)
    # shellcheck disable=SC2086
    step "Building libmikmod ..." compile "$src" "$cache/obj/mikmod" "$prefix/lib/libmikmod.a" \
        $files -- "${flags[@]}" -DMIKMOD_BUILD -DHAVE_FCNTL_H -DHAVE_LIMITS_H -DHAVE_UNISTD_H \
        -DHAVE_INTTYPES_H -DHAVE_STDINT_H -DHAVE_STRINGS_H -DHAVE_MEMCMP -DHAVE_STRSTR \
        -DHAVE_SNPRINTF -DHAVE_POSIX_MEMALIGN -DMIKMOD_UNIX -I"$src/include" -I"$prefix/include"
}

# WAV and MOD/XM (through libmikmod) only, as on the other systems.
build_mixer() {
    local src
    src="$(echo "$cache"/src/sdl-mixer1.2-*/)"
    src="${src%/}"
    step "Building SDL_mixer ..." compile "$src" "$cache/obj/mixer" "$prefix/lib/libSDL_mixer.a" \
        mixer.c music.c wavestream.c load_aiff.c load_voc.c effect_position.c \
        effect_stereoreverse.c effects_internal.c music_mod.c dynamic_mod.c \
        -- "${flags[@]}" -DWAV_MUSIC -DMOD_MUSIC -D_REENTRANT -I"$prefix/include/SDL" \
        -I"$prefix/include"
    cp "$src/SDL_mixer.h" "$prefix/include/SDL/"
}

build_zlib() {
    local src
    src="$(echo "$cache"/src/zlib-*/)"
    src="${src%/}"
    step "Building zlib ..." compile "$src" "$cache/obj/zlib" "$prefix/lib/libz.a" \
        adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c \
        inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c -- "${flags[@]}" -DHAVE_UNISTD_H
    cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

# Google Benchmark, for the benchmarks' page only: its library without its own main, built as a
# release (it warns of its timings otherwise).
build_benchmark() {
    local src
    src="$(echo "$cache"/src/benchmark-*/)"
    src="${src%/}"
    local files
    files=$(cd "$src/src" && find . -maxdepth 1 -name '*.cc' ! -name benchmark_main.cc |
        sed 's|^\./||' | sort)
    # shellcheck disable=SC2086
    step "Building Google Benchmark ..." compile "$src/src" "$cache/obj/benchmark" \
        "$prefix/lib/libbenchmark.a" $files -- "${flags[@]}" -DNDEBUG -DHAVE_STD_REGEX \
        -DHAVE_STEADY_CLOCK -I"$src/include"
    mkdir -p "$prefix/include/benchmark"
    cp "$src"/include/benchmark/*.h "$prefix/include/benchmark/"
}

# The libraries are linked into the game: their licence texts go with it. The benchmark library
# is not part of the game.
keep_licences() {
    local src name
    for src in "$cache"/src/*/; do
        name="$(basename "$src")"
        [ "${name#benchmark-}" = "$name" ] || continue
        mkdir -p "$prefix/licences/${name%%-[0-9]*}"
        cp "$src"/COPYING* "$src"/LICENSE* "$src"/debian/copyright \
            "$prefix/licences/${name%%-[0-9]*}/" 2>/dev/null || true
    done
}

mkdir -p "$root" "$(dirname "$log")"
# One build at a time per cache, whichever clone asks.
exec 9>"$root/web-libs-$key.lock"
flock 9
if [ ! -f "$cache/stamp" ]; then
    find_compat_tarball
    rm -rf "$cache"
    mkdir -p "$prefix/lib" "$prefix/include/SDL2"
    echo "== $(date)" >>"$log"
    prepare_emcc_cache "$log"
    fetch_sources
    build_sdl2
    build_sdl12_compat
    build_mikmod
    build_mixer
    build_zlib
    build_benchmark
    keep_licences
    (cd "$cache/src" && ls ./*.dsc && echo "$compat_name") >"$cache/stamp"
    rm -rf "$cache/src" "$cache/apt" "$cache/obj"
fi
echo "$prefix"
