#!/usr/bin/env bash
# Builds the game and its data into build (installing only what that needs) and starts it; any
# arguments go to the game (./scripts/play.sh --scale 2). apt's output goes to build/apt.log and
# the build's to build/build.log, shown only when the build fails, so a game that is already
# built starts with nothing but its own output.
#   --sanitize   (first) the same with AddressSanitizer and UndefinedBehaviorSanitizer, in
#                build-sanitize: a fault or a leak at quit ends the game with its report
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
# Only the game: the tests and the benchmarks need tools a player has no use for.
options=(-DVESK_TESTS=OFF -DVESK_BENCHMARKS=OFF)
if [ "${1:-}" = --sanitize ]; then
    shift
    build="$root/build-sanitize"
    options+=(-DVESK_SANITIZE=ON)
    # shellcheck source=scripts/sanitizers.sh
    source "$root/scripts/sanitizers.sh"
    # A leak inside libX11 is recorded only up to libX11's first frame unless the allocation's
    # stack is unwound in full; lsan.supp's rule for it names a frame further up.
    ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
fi

# Copies the build's output into the log, saying once that there is work to do: a build with
# nothing to do prints only "Built target" lines.
log_build() {
    local log="$1" line announced=""
    : >"$log"
    while IFS= read -r line || [ -n "$line" ]; do
        printf '%s\n' "$line" >>"$log"
        if [ -z "$announced" ] && ! [[ $line =~ ^\[\ *[0-9]+%\]\ Built\ target\  ]]; then
            echo "Building Vesk ..."
            announced=1
        fi
    done
}

# A folder set up before (by the test script, say) keeps its own options; CMake configures it
# again by itself when the project changes.
configure() {
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" "${options[@]}"
}

mkdir -p "$build"
"$root/scripts/setup.sh" "$build/apt.log" --game
if ! { configure && cmake --build "$build" --target vesk -j "$(nproc)"; } 2>&1 |
    log_build "$build/build.log"; then
    cat "$build/build.log" >&2
    echo "The build failed; its output is above and in $build/build.log" >&2
    exit 1
fi
cd "$build/run"
exec ./vesk "$@"
