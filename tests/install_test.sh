#!/usr/bin/env bash
# Installs the game from a build folder into a scratch place and plays it from there the way a
# player would: from another working directory, with the data folder read-only and a player's
# folder of its own.
#   install_test.sh prefix BUILD_DIR    `cmake --install` into a scratch prefix; the validators
#                                       on the desktop entry and the metainfo
#   install_test.sh package BUILD_DIR   `cpack -G DEB`, unpacked with dpkg -x
set -euo pipefail
mode=$1
build=$2
scratch=$(mktemp -d)
game=""
# A failed check must not leave the game running (nor holding the test's output open).
trap '[ -z "$game" ] || kill -KILL "$game" 2>/dev/null; chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
app_id=io.github.vesk.Vesk

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Every file and folder under the prefix with its size and time of change: root writes through
# a read-only mode, so only comparing these shows that nothing was written.
listing() {
    find "$1" -printf '%p %s %T@ %C@\n' | sort
}

# The unpacked copies appear in the player's folder once the game has loaded its pictures; a
# loaded machine may take a while to get there.
wait_for_copies() {
    local pid=$1 player=$2
    for _ in $(seq 200); do
        compgen -G "$player/*.un" >/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended before its copies reached $player"
        sleep 0.1
    done
    fail "no unpacked copies in $player while running"
}

# Starts the installed program in a fresh working directory, lets it play for a second once its
# pictures are loaded and ends it with SIGTERM, like a desktop session closing. Checks that the
# unpacked copies lie in the player's folder while it runs and are gone afterwards.
play_once() {
    local program=$1 player=$2
    local cwd
    cwd=$(mktemp -d "$scratch/cwd.XXXX")
    (cd "$cwd" && exec env XDG_DATA_HOME="$scratch/xdg" HOME="$scratch/home" \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program") &
    game=$!
    wait_for_copies "$game" "$player"
    sleep 1
    kill -TERM "$game"
    local status=0
    wait "$game" || status=$?
    game=""
    [ "$status" -eq 0 ] || fail "the game exited with $status"
    [ -d "$player" ] || fail "no player's folder $player"
    ! compgen -G "$player/*.un" >/dev/null || fail "unpacked copies left in $player"
    [ -z "$(ls -A "$cwd")" ] || fail "the game wrote into its working directory: $(ls -A "$cwd")"
}

# Two runs from a read-only installation: the first makes the player's folder, the second
# keeps the high score found there; nothing under the root changes.
play_installed() {
    local root=$1 program=$2
    local player="$scratch/xdg/vesk"
    chmod -R a-w "$root"
    local before
    before=$(listing "$root")
    play_once "$program" "$player"
    echo 4242 >"$player/highscore.vsk"
    play_once "$program" "$player"
    [ "$(cat "$player/highscore.vsk")" = 4242 ] || fail "the high score was not kept"
    [ "$(listing "$root")" = "$before" ] || fail "something was written under $root"
}

validate_metadata() {
    local share=$1
    desktop-file-validate "$share/applications/$app_id.desktop"
    appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml"
    grep -Eq '^\.TH VESK 6 .*"Vesk [0-9]+\.[0-9]+\.[0-9]+"' "$share/man/man6/vesk.6" || fail "no manual page"
    for side in 16 32 48 64 128 256; do
        file "$share/icons/hicolor/${side}x$side/apps/$app_id.png" |
            grep -q "PNG image data, $side x $side" || fail "no $side pixel icon"
    done
}

case "$mode" in
prefix)
    cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
    validate_metadata "$scratch/prefix/share"
    play_installed "$scratch/prefix" "$scratch/prefix/bin/vesk"
    ;;
package)
    (cd "$build" && cpack -G DEB -B "$scratch/pkg" >/dev/null)
    deb=$(echo "$scratch"/pkg/vesk_*.deb)
    dpkg-deb -f "$deb" Depends | grep -Eq 'libsdl1\.2debian[^,]*\| libsdl1\.2-compat-shim' ||
        fail "the SDL dependency has no alternative: $(dpkg-deb -f "$deb" Depends)"
    dpkg -x "$deb" "$scratch/root"
    play_installed "$scratch/root" "$scratch/root/usr/bin/vesk"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "install test ($mode) passed"
