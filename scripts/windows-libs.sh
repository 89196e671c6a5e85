#!/usr/bin/env bash
# Builds SDL 1.2, libmikmod and SDL_mixer 1.2 for 64-bit Windows from Debian's own source
# packages and prints the folder they were installed to. The build lands in a cache outside the
# clone, keyed by this script (it holds every flag), with a stamp naming the versions built: a
# second run, and every fresh clone on the same machine, uses it as it is.
#   scripts/windows-libs.sh LOG
#   LOG   the build's output (its path is printed when a step fails)
set -euo pipefail
log="$1"
host=x86_64-w64-mingw32
key="$(sha256sum "$0" | cut -c1-16)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/vesk/windows-libs-$key"
prefix="$cache/prefix"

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

# Fetches the three source packages through a private source list, so the system's own apt
# set-up (binary lists only) stays as it is, and unpacks them with Debian's patches applied.
fetch_sources() {
    local apt="$cache/apt"
    mkdir -p "$apt/lists/partial" "$apt/cache" "$cache/src"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt/src.sources"
    local options=(-o "Dir::Etc::SourceParts=$apt" -o Dir::Etc::SourceList=/dev/null
                   -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
                   -o "APT::Sandbox::User=$(id -un)" -o Debug::NoLocking=1)
    step "Fetching the source lists ..." apt-get "${options[@]}" update
    step "Fetching SDL, SDL_mixer and libmikmod's sources ..." \
        bash -c 'cd "$1" && shift && apt-get "$@" source --download-only libsdl1.2 sdl-mixer1.2 libmikmod' \
        - "$cache/src" "${options[@]}"
    local dsc
    for dsc in "$cache"/src/*.dsc; do
        step "Unpacking $(basename "$dsc") ..." bash -c 'cd "$1" && dpkg-source -x "$2"' - \
            "$cache/src" "$dsc"
    done
}

# SDL's Debian patch that keeps -lpthread out of sdl-config also drops the Windows start-up
# libraries from it, so it is reversed. Without stdio redirection the program's output stays
# on stderr and stdout instead of going to files in the working folder.
build_sdl() {
    local src
    src="$(echo "$cache"/src/libsdl1.2-*/)"
    step "Building SDL ..." bash -c '
        cd "$1" && patch -R -p1 <debian/patches/dont_propagate_lpthread.diff &&
        ./configure --host="$2" --prefix="$3" --disable-rpath --disable-stdio-redirect \
            --disable-nasm --disable-static && make -j"$(nproc)" && make install' - \
        "$src" "$host" "$prefix"
    # Stale libtool files would put SDLmain before mingw32, and the link would lose WinMain.
    rm -f "$prefix/lib/libSDL.la" "$prefix/lib/libSDLmain.la"
}

# The mixer pulls the samples itself, so libmikmod needs no output driver of its own.
build_mikmod() {
    local src
    src="$(echo "$cache"/src/libmikmod-*/)"
    step "Building libmikmod ..." bash -c '
        cd "$1" && ./configure --host="$2" --prefix="$3" --disable-alldrv --disable-doc \
            --disable-threads --disable-dl --disable-static &&
        make -j"$(nproc)" && make install' - "$src" "$host" "$prefix"
}

# WAV and MOD/XM only. The prefix's bin comes first on PATH, or configure would take the
# machine's own sdl-config and libmikmod-config; libmikmod-config prints no -L.
build_mixer() {
    local src
    src="$(echo "$cache"/src/sdl-mixer1.2-*/)"
    step "Building SDL_mixer ..." bash -c '
        cd "$1" && PATH="$3/bin:$PATH" ./configure --host="$2" --prefix="$3" \
            --with-sdl-prefix="$3" CPPFLAGS="-I$3/include" LDFLAGS="-L$3/lib" \
            --disable-static --disable-music-cmd --enable-music-wave --enable-music-mod \
            --disable-music-mod-shared --disable-music-mod-modplug --disable-music-midi \
            --disable-music-timidity-midi --disable-music-native-midi \
            --disable-music-fluidsynth-midi --disable-music-ogg --disable-music-flac \
            --disable-music-mp3 &&
        grep -q "$3/bin/sdl-config" config.log && make -j"$(nproc)" && make install' - \
        "$src" "$host" "$prefix"
}

# The three libraries ship beside the game, and their licence texts with them.
keep_licences() {
    local src name
    for src in "$cache"/src/*/; do
        name="$(basename "$src")"
        mkdir -p "$prefix/licences/${name%%-[0-9]*}"
        cp "$src"/COPYING* "$src"/debian/copyright "$prefix/licences/${name%%-[0-9]*}/" 2>/dev/null || true
    done
}

mkdir -p "$cache" "$(dirname "$log")"
# One build at a time per cache, whichever clone asks.
exec 9>"$cache/lock"
flock 9
if [ ! -f "$cache/stamp" ]; then
    rm -rf "$cache/src" "$cache/apt" "$prefix"
    echo "== $(date)" >>"$log"
    fetch_sources
    build_sdl
    build_mikmod
    build_mixer
    keep_licences
    (cd "$cache/src" && ls ./*.dsc) >"$cache/stamp"
    rm -rf "$cache/src" "$cache/apt"
fi
echo "$prefix"
