#!/usr/bin/env bash
# Builds Vesk (installing what is missing) and runs every test, headless: each test in a
# process of its own through CTest, then the whole suite once in one process, where a test
# that leaves something behind trips up the ones after it.
#   --sanitize      build into build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer
#   --compat        run the build in build against the SDL 1.2 compatibility library over SDL2,
#                   as newer distributions ship it: Debian's package is downloaded and unpacked
#                   into build/sdl-compat, the system's SDL is left as it is
#   --windows       cross-build for 64-bit Windows into build-windows (scripts/build-windows.sh)
#                   and run the same tests under Wine
#   --web           build for web browsers into build-web (scripts/build-web.sh) and run the same
#                   tests under Node, saying how long the build and each run took
#   --with PACKAGE  install a further package the run needs (may be given more than once)
# apt's output goes to apt.log in the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# Into folder $1, as the user running this (apt's own download user may not write there).
download_compat_sdl() {
    (cd "$1" && apt-get download -qq -o APT::Sandbox::User="$(id -un)" libsdl1.2-compat)
}

# Prints the folder holding the compatibility library's libSDL-1.2.so.0, unpacked from
# Debian's package into $1/sdl-compat; a package downloaded before is used again.
unpack_compat_sdl() {
    local folder="$1/sdl-compat"
    mkdir -p "$folder"
    if ! ls "$folder"/libsdl1.2-compat_*.deb >/dev/null 2>&1; then
        # The package lists may never have been fetched on a machine that had all it needed.
        if ! download_compat_sdl "$folder" 2>/dev/null; then
            "$root/scripts/setup.sh" "$1/apt.log" --lists >&2
            download_compat_sdl "$folder"
        fi
    fi
    rm -rf "$folder/root"
    dpkg -x "$(ls "$folder"/libsdl1.2-compat_*.deb | head -n 1)" "$folder/root"
    dirname "$(find "$folder/root" -name libSDL-1.2.so.0 | head -n 1)"
}

# The tests' programs open real windows, which Wine's null graphics driver keeps off the screen
# (and needs no X server). Wine's desktop chooses its driver when it starts: a prefix that had
# another is set, and its Wine restarted with its services, again detached from any output.
headless_wine() {
    grep -q '^"Graphics"="null"' "$WINEPREFIX/user.reg" 2>/dev/null && return
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    wineserver -k
    wineserver -w
    wineserver -p
    wine wineboot --init </dev/null >/dev/null 2>&1
}

# The Windows build's tests under Wine, in the build's own prefix. Wine's services start with the
# first program and inherit its output: started here first, detached, so that no test's output
# pipe stays open behind them and ctest never waits on it.
run_windows_tests() {
    "$root/scripts/build-windows.sh"
    local dir="$root/build-windows"
    export WINEPREFIX="$dir/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineserver -p
    trap 'wineserver -k || true' EXIT
    wine wineboot --init </dev/null >/dev/null 2>&1
    headless_wine
    cd "$dir"
    timeout 1800 ctest --output-on-failure -j "$(nproc)"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 1800 \
        "$root/scripts/wine-run.sh" tests/vesk_tests.exe --gtest_brief=1
}

# The browser build's tests under Node, Debian's, which the build installs and CTest runs them
# with. SDL for the browser opens its audio only through the page (tests/web/node-page.js).
run_web_tests() {
    local start=$SECONDS
    "$root/scripts/build-web.sh" -DVESK_TESTS=ON
    local built=$SECONDS
    cd "$root/build-web"
    timeout 1800 ctest --output-on-failure -j "$(nproc)"
    local tested=$SECONDS
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=emscripten VESK_EXPECT_SDL_COMPAT=1 timeout 1800 \
        /usr/bin/node tests/vesk_tests.js --gtest_brief=1
    echo "Build $((built - start)) s, CTest $((tested - built)) s," \
        "one process $((SECONDS - tested)) s" >&2
}

mode=""
extra=()
while [ $# -gt 0 ]; do
    case "$1" in
    --sanitize | --compat | --windows | --web) mode="$1" ;;
    --with)
        extra+=("${2:?--with needs a package}")
        shift
        ;;
    *)
        echo "usage: $0 [--sanitize | --compat | --windows | --web] [--with PACKAGE]..." >&2
        exit 64
        ;;
    esac
    shift
done

if [ "$mode" = --windows ]; then
    run_windows_tests
    exit
fi
if [ "$mode" = --web ]; then
    run_web_tests
    exit
fi

dir="$root/build"
if [ "$mode" = --sanitize ]; then dir="$root/build-sanitize"; fi
# The compatibility library runs over SDL2's runtime library.
if [ "$mode" = --compat ]; then extra+=(libsdl2-2.0-0); fi
mkdir -p "$dir"
"$root/scripts/setup.sh" "$dir/apt.log" --game --tests "${extra[@]}"
case "$mode" in
--sanitize)
    "$root/scripts/build.sh" "$dir" -DVESK_TESTS=ON -DVESK_SANITIZE=ON -DVESK_BENCHMARKS=OFF
    # shellcheck source=scripts/sanitizers.sh
    source "$root/scripts/sanitizers.sh"
    ;;
--compat)
    "$root/scripts/build.sh" "$dir" -DVESK_TESTS=ON
    library="$(unpack_compat_sdl "$dir")"
    export LD_LIBRARY_PATH="$library${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    # The SDL library test then fails unless the loader really gave the tests this library.
    export VESK_EXPECT_SDL_COMPAT=1
    ;;
*)
    "$root/scripts/build.sh" "$dir" -DVESK_TESTS=ON -DVESK_BENCHMARKS=ON
    ;;
esac
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy tests/vesk_tests --gtest_brief=1
