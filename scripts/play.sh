#!/usr/bin/env bash
# Builds the game and its data into build (installing only what that needs) and starts it; any
# arguments go to the game (./scripts/play.sh --scale 2). apt's output goes to build/apt.log and
# the build's to build/build.log, shown only when the build fails, so a game that is already
# built starts with nothing but its own output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"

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

# Only the game: the tests and the benchmarks need tools a player has no use for. A folder set
# up before (by the test script, say) keeps its own options; CMake configures it again by
# itself when the project changes.
configure() {
    [ -f "$build/CMakeCache.txt" ] ||
        cmake -S "$root" -B "$build" -DVESK_TESTS=OFF -DVESK_BENCHMARKS=OFF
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
