#!/usr/bin/env bash
# Plays the browser game the way a player would, in headless Chromium, at a desktop size with the
# mouse and the keyboard and at a phone size with a finger:
#   scripts/web-player-test.sh [SITE]
# SITE is the page's folder, by default build-web/vesk-web-test, the page with the test's hooks
# (made by scripts/build-web.sh beside the player's build-web/vesk-web, which must have none). The
# title is compared with the Linux game's title frame, which the Linux build's screenshot tool
# renders (built in build/ when missing); VESK_TITLE_REFERENCE=PNG gives that frame instead.
# Prints one line per check; any failure ends it with a line saying what failed. The screenshots
# are kept in build-web/player-test/screenshots.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="$(realpath -m "${1:-$root/build-web/vesk-web-test}")"
work="$root/build-web/player-test"
linux_build="$root/build"

fail() {
    echo "web-player-test.sh: FAILED: $*" >&2
    exit 1
}

[ -f "$site/vesk.wasm" ] && [ -f "$site/index.html" ] ||
    fail "no game in $site: build it with scripts/build-web.sh"
mkdir -p "$work"
"$root/scripts/setup.sh" "$work/apt.log" chromium nodejs python3 >/dev/null

# The Linux game's title frame, rendered headless by the Linux build's screenshot tool.
reference="${VESK_TITLE_REFERENCE:-}"
if [ -z "$reference" ]; then
    "$root/scripts/setup.sh" "$work/apt.log" --game >/dev/null
    echo "Building the Linux screenshot tool in $linux_build ..."
    if ! { cmake -S "$root" -B "$linux_build" &&
        cmake --build "$linux_build" --target vesk_screenshot -j 2; } >"$work/linux-build.log" 2>&1; then
        fail "the Linux screenshot tool did not build (see $work/linux-build.log)"
    fi
    reference="$work/linux-title.png"
    "$linux_build/tools/screenshot/vesk_screenshot" --title "$reference" "$linux_build/run" ||
        fail "the Linux screenshot tool could not render the title frame (vesk_screenshot --title)"
fi
[ -f "$reference" ] || fail "no title frame $reference"

# Node 20 has its WebSocket behind a flag; later ones accept the flag too.
exec node --experimental-websocket --no-warnings "$root/tests/web/player-test.mjs" "$site" \
    "$work/screenshots" --title-reference "$(realpath "$reference")"
