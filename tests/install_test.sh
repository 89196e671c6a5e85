#!/usr/bin/env bash
# Installs the game from a build folder into a scratch place and plays it from there the way a
# player would: from another working directory, with the data folder read-only and a player's
# folder of its own.
#   install_test.sh prefix BUILD_DIR    `cmake --install` into a scratch prefix (bin/vesk,
#                                       share/vesk); the validators on the desktop entry and
#                                       the metainfo
#   install_test.sh package BUILD_DIR   the .deb from dist/make-deb.sh (/usr/games/vesk,
#                                       /usr/share/games/vesk), unpacked with dpkg -x; lintian
#                                       on it when lintian is installed
set -euo pipefail
mode=$1
build=$2
root_of_source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
game=""
# A failed check must not leave the game running (nor holding the test's output open).
trap '[ -z "$game" ] || kill -KILL "$game" 2>/dev/null; chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
app_id=io.github.vesk.Vesk

# Like grep -q, but reading all its input: the command before it in a pipe must not die of a
# closed pipe, which pipefail would count as a failure.
has() {
    grep "$@" >/dev/null
}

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

# Compressed as Debian wants it: at the highest level, without the file's name or time, which
# compressing the text again the same way reproduces byte for byte.
check_compressed() {
    local file=$1
    [ -f "$file" ] || fail "no $file"
    zcat "$file" | gzip -9n | cmp -s - "$file" || fail "$file is not compressed with gzip -9n"
}

# The desktop entry starts the program by EXEC; the manual page names the program's folder
# BINDIR and the data's DATADIR, and finds the data at DATA_FROM_BINDIR from the program.
validate_metadata() {
    local share=$1 exec=$2 bindir=$3 datadir=$4 data_from_bindir=$5
    local desktop="$share/applications/$app_id.desktop" man="$share/man/man6/vesk.6.gz"
    desktop-file-validate "$desktop"
    grep -qx "Exec=$exec" "$desktop" || fail "the desktop entry does not start $exec"
    grep -qx "StartupWMClass=vesk" "$desktop" || fail "the desktop entry names no window class"
    appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml"
    grep -q "<project_license>MIT</project_license>" "$share/metainfo/$app_id.metainfo.xml" ||
        fail "the metainfo names no licence"
    check_compressed "$man"
    zcat "$man" | has -E '^\.TH VESK 6 .*"Vesk [0-9]+\.[0-9]+\.[0-9]+"' || fail "no manual page"
    for place in "$bindir/vesk" "$datadir" "$data_from_bindir"; do
        zcat "$man" | has -x "\.I $place" || fail "the manual page does not name $place"
    done
    for side in 16 32 48 64 128 256; do
        file "$share/icons/hicolor/${side}x$side/apps/$app_id.png" |
            has "PNG image data, $side x $side" || fail "no $side pixel icon"
    done
    grep -q "^Copyright: 2026 The Vesk developers" "$share/doc/vesk/copyright" ||
        fail "no copyright file"
    check_compressed "$share/doc/vesk/changelog.gz"
}

# What `vesk --help` names as the folder of pictures and sounds, run from an empty folder.
help_data_folder() {
    local program=$1 cwd
    cwd=$(mktemp -d "$scratch/help.XXXX")
    (cd "$cwd" && HOME="$scratch/home" "$program" --help) |
        sed -n 's/^  pictures and sounds: *//p'
}

check_help() {
    local program=$1 datadir=$2
    local shown
    shown=$(help_data_folder "$program")
    [ "$shown" = "$datadir" ] || fail "--help names the data folder '$shown', not $datadir"
}

# Fortified functions, read-only relocations and immediate binding, as Debian's hardening
# flags give them; nothing a program without symbols could keep.
check_hardened() {
    local program=$1
    file "$program" | has ", stripped" || fail "$program is not stripped"
    readelf -lW "$program" | has GNU_RELRO || fail "$program has no read-only relocations"
    readelf -dW "$program" | has -E 'FLAGS.*\bNOW\b' || fail "$program is not bound at once"
    readelf --dyn-syms -W "$program" | has -E '__[a-z_]+_chk@' || fail "$program is not fortified"
}

# Debian's own view of the package: no error and no warning.
check_lintian() {
    local deb=$1
    if ! command -v lintian >/dev/null; then
        echo "lintian is not installed: the package was not checked with it"
        return
    fi
    lintian --fail-on error,warning "$deb" 2>/dev/null || fail "lintian: $(lintian "$deb" 2>&1)"
}

case "$mode" in
prefix)
    prefix="$scratch/prefix"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    installed_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
    validate_metadata "$prefix/share" vesk "$installed_prefix/bin" "$installed_prefix/share/vesk" \
        ../share/vesk
    check_help "$prefix/bin/vesk" "$prefix/share/vesk"
    play_installed "$prefix" "$prefix/bin/vesk"
    ;;
package)
    deb=$("$root_of_source/dist/make-deb.sh" "$build" "$scratch/pkg")
    [ -f "$deb" ] || fail "no package made"
    dpkg-deb -f "$deb" Depends | has -E 'libsdl1\.2debian[^,]*\| libsdl1\.2-compat-shim' ||
        fail "the SDL dependency has no alternative: $(dpkg-deb -f "$deb" Depends)"
    check_lintian "$deb"
    root="$scratch/root"
    dpkg -x "$deb" "$root"
    validate_metadata "$root/usr/share" /usr/games/vesk /usr/games /usr/share/games/vesk \
        ../share/games/vesk
    version=$(dpkg-deb -f "$deb" Version)
    zcat "$root/usr/share/doc/vesk/changelog.gz" | sed -n 1p | has "^vesk ($version)" ||
        fail "the changelog does not start with version $version"
    check_hardened "$root/usr/games/vesk"
    check_help "$root/usr/games/vesk" "$root/usr/share/games/vesk"
    play_installed "$root" "$root/usr/games/vesk"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "install test ($mode) passed"
