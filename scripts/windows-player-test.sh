#!/usr/bin/env bash
# Plays the packed Windows game under Wine the way a player would, in a headless X display:
#   scripts/windows-player-test.sh [ZIP SETUP]
# (by default the two files scripts/package-windows.sh made in build-windows).
# The zip, unpacked into a folder with a non-ASCII name: the window is titled Vesk and carries the
# game's icon, a click on PLAY starts a game, a tile dragged with the mouse slides into its hole,
# Escape opens the menu, Tab quits with exit 0, and the game wrote only into its own folder and
# left no unpacked copy there. The installer, run silently: the game lands in Program Files with
# its shortcut and its Add/Remove Programs entry; started from elsewhere (and ended with Tab) or
# from its own folder (and ended with Alt+F4) it keeps the player's files in %APPDATA%\Vesk,
# leaves no unpacked copy there and writes nothing under Program Files; the silent uninstaller
# removes all of it but the player's files.
# Prints one line per check; any failure ends it with a line saying what failed. Every screenshot
# is kept in build-windows/player-test/screenshots.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-windows"
cache="$build/CMakeCache.txt"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$cache" 2>/dev/null || true)"
zip="$(realpath "${1:-$build/vesk-$version-windows-x64.zip}")"
setup="$(realpath "${2:-$build/vesk-$version-setup.exe}")"
version="$(basename "$zip" | sed -n 's/^vesk-\(.*\)-windows-x64\.zip$/\1/p')"
work="$build/player-test"
shots="$work/screenshots"
# Seconds granted to anything the test waits for; a cold Wine takes a few on a quiet machine.
limit=180

# Where the game draws, in its own 398 × 558 pixels: the board's cells lie 59 apart from (20, 88),
# the title's PLAY button is centred at (70, 490), the menu bar opened during a game spans
# (30, 220) to (368, 300).
cell_pitch=59
board_x=20
board_y=88
play_x=70
play_y=490
menu_box=338x80+30+220

game_pid=""
game_log=""
xvfb_pid=""
window=""
shot_count=0
kept_page=""

fail() {
    echo "windows-player-test.sh: FAILED: $*" >&2
    echo "Screenshots: $shots" >&2
    exit 1
}

pass() {
    echo "ok: $*"
}

# Ends what the test started, also after a failure: the game, Wine's server, the display.
finish() {
    set +e
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null; fi
    if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; fi
}
trap finish EXIT

# Runs `condition` (a command) until it succeeds. Fails, naming `what`, once `limit` seconds have
# passed or the game being waited on has ended.
wait_for() {
    local what="$1"
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then
            fail "the game ended while waiting for $what; its output:" \
                "$(grep -v '^ALSA lib' "$game_log" | tail -3)"
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $limit s"
        sleep 0.2
    done
}

# The game's window: SDL gives it the caption Vesk.
find_window() {
    window="$(xdotool search --onlyvisible --name '^Vesk$' 2>/dev/null | head -1)"
    [ -n "$window" ]
}

# A picture of the window, in `last_shot`. Each wait takes many; keep() keeps the one it ended on.
shoot() {
    last_shot="$work/latest.png"
    import -window "$window" "$last_shot" 2>/dev/null
}

# Keeps `last_shot` in the screenshots as NN-name.png, and makes that `last_shot`.
keep() {
    shot_count=$((shot_count + 1))
    local kept
    kept="$(printf '%s/%02d-%s.png' "$shots" "$shot_count" "$1")"
    cp "$last_shot" "$kept"
    last_shot="$kept"
}

snap() {
    shoot || fail "cannot take a picture of the window"
    keep "$1"
}

# How many pixels of `box` (WxH+X+Y) differ between two pictures.
changed_pixels() {
    local count
    count="$(compare -metric AE -extract "$3" "$1" "$2" null: 2>&1)" || [ "$?" -eq 1 ] ||
        fail "cannot compare $1 with $2: $count"
    printf '%.0f\n' "$count"
}

# Whether the middle of the board's cell (row, column) is dark: a hole is a dark pit, every tile
# is brighter (a dead tile too).
cell_is_hole() {
    local x=$((board_x + cell_pitch * $3 + 19)) y=$((board_y + cell_pitch * $2 + 19))
    convert "$1" -crop "20x20+$x+$y" +repage -format '%[fx:mean < 0.2 ? 1 : 0]' info: | grep -qx 1
}

# Moves the X pointer to the game's pixel (x, y). Keys and clicks go to whatever has the focus,
# without --window: SDL 1.2 ignores events sent to a window.
point_at() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + $1)) $((Y + $2))
}

# Moves the pointer to (x, y) and waits until the game has seen it there: its pointer sprite, drawn
# with its tip at the spot, changes the pixels just below and right of it. A press sent before
# the game has seen the pointer arrive would land where the pointer was.
move_pointer() {
    shoot || fail "cannot take a picture of the window"
    cp "$last_shot" "$work/before-move.png"
    point_at "$1" "$2"
    pointer_arrived() {
        local below="8x8+$(($1 + 1))+$(($2 + 1))"
        shoot && [ "$(changed_pixels "$work/before-move.png" "$last_shot" "$below")" -gt 0 ]
    }
    wait_for "pointer drawn at ($1, $2)" pointer_arrived "$1" "$2"
}

start_game() {
    local folder="$1" program="$2" name="$3"
    game_log="$work/$name.log"
    (cd "$folder" && exec wine "$program" >"$game_log" 2>&1) &
    game_pid=$!
    wait_for "window titled Vesk" find_window
    xdotool windowfocus "$window"
}

# Ends the game with the key given (Tab by default; Alt+F4 closes the window) and waits for it.
quit_game() {
    local key="${2:-Tab}"
    xdotool key "$key"
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "the game ended with exit $status after $key (see $work/$1.log)"
    pass "$key quits with exit 0"
}

check_title() {
    local name
    name="$(xprop -id "$window" WM_NAME)"
    [ "$name" = 'WM_NAME(STRING) = "Vesk"' ] || [ "$name" = 'WM_NAME(UTF8_STRING) = "Vesk"' ] ||
        fail "the window's title is not Vesk: $name"
    pass "the window is titled Vesk"
}

# The window's 32 × 32 icon, as Wine hands it to X (_NET_WM_ICON, one ARGB number a pixel), must
# become the picture in the program's icon resource 107, pixel for pixel. The game gives it to the
# window just after the window opens, so it is waited for.
window_icon() {
    xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
        sed -n 's/^_NET_WM_ICON=//p' | tr -d ',' |
        awk '{ for (i = 1; i + 1 <= NF; i += 2 + $i * $(i + 1)) if ($i == 32 && $(i + 1) == 32) {
                   for (j = i + 2; j < i + 2 + 1024; j++) printf "%s%s", (j > i + 2 ? " " : ""), $j
                   exit } }'
}

check_icon() {
    local program="$1" expected
    wrestool -x --type=14 --name=107 "$program" >"$work/window-icon.ico"
    icotool -x -o "$work/window-icon.png" "$work/window-icon.ico"
    expected="$(convert "$work/window-icon.png" -depth 8 rgb:- | od -An -v -tu1 -w3 |
        awk '{ printf "%s%.0f", (NR > 1 ? " " : ""), 4278190080 + $1 * 65536 + $2 * 256 + $3 }')"
    icon_is_the_games() { [ "$(window_icon)" = "$expected" ]; }
    wait_for "icon 107 of the program on the window (_NET_WM_ICON)" icon_is_the_games
    pass "the window carries the game's icon"
}

# Waits for the game to leave the title: the board's area then differs from the title's.
wait_for_board() {
    board_shown() {
        shoot && [ "$(changed_pixels "$1" "$last_shot" 354x354+20+88)" -gt 60000 ]
    }
    wait_for "game on the board after PLAY" board_shown "$1"
    keep game
}

check_play() {
    snap title
    local title="$last_shot"
    move_pointer "$play_x" "$play_y"
    keep pointer
    xdotool click 1
    wait_for_board "$title"
    pass "a click on PLAY starts a game"
}

# Finds a hole with a tile beside it on the board, drags the tile into it with the left button
# held, and waits for the tile to arrive: the hole's cell then shows a tile and the tile's cell a
# hole.
check_drag() {
    snap board
    local board="$last_shot" row column from_row from_column found=""
    for row in 0 1 2 3 4 5; do
        for column in 0 1 2 3 4 5; do
            cell_is_hole "$board" "$row" "$column" || continue
            for from in "$row $((column - 1))" "$row $((column + 1))" "$((row - 1)) $column" \
                "$((row + 1)) $column"; do
                read -r from_row from_column <<<"$from"
                [ "$from_row" -ge 0 ] && [ "$from_row" -le 5 ] && [ "$from_column" -ge 0 ] &&
                    [ "$from_column" -le 5 ] || continue
                cell_is_hole "$board" "$from_row" "$from_column" && continue
                found=1
                break 3
            done
        done
    done
    [ -n "$found" ] || fail "no hole with a tile beside it on the board ($board)"
    local half=29 x0 y0 x1 y1 step
    x0=$((board_x + cell_pitch * from_column + half))
    y0=$((board_y + cell_pitch * from_row + half))
    x1=$((board_x + cell_pitch * column + half))
    y1=$((board_y + cell_pitch * row + half))
    move_pointer "$x0" "$y0"
    xdotool mousedown 1
    for step in 1 2 3; do
        move_pointer $((x0 + (x1 - x0) * step / 3)) $((y0 + (y1 - y0) * step / 3))
    done
    tile_moved() {
        shoot && cell_is_hole "$last_shot" "$from_row" "$from_column" &&
            ! cell_is_hole "$last_shot" "$row" "$column"
    }
    wait_for "tile moved from cell ($from_row, $from_column) into the hole at ($row, $column)" \
        tile_moved
    xdotool mouseup 1
    keep dragged
    pass "a mouse drag moves a tile into its hole"
}

check_menu() {
    snap before-menu
    local before="$last_shot"
    xdotool key Escape
    menu_open() {
        shoot && [ "$(changed_pixels "$before" "$last_shot" "$menu_box")" -gt 10000 ]
    }
    wait_for "menu after Escape" menu_open
    keep menu
    pass "Escape opens the menu"
}

start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display_ready() { [ -s "$work/display" ]; }
    wait_for "X display from Xvfb" display_ready
    export DISPLAY=":$(cat "$work/display")"
}

# A private Wine, made before the game starts: Wine's services must not inherit our output.
start_wine() {
    export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset SDL_VIDEODRIVER SDL_AUDIODRIVER
    wine wineboot --init </dev/null >/dev/null 2>&1 || fail "wineboot could not make $WINEPREFIX"
    appdata="$(winepath -u "$(wine cmd /c echo %APPDATA% </dev/null 2>/dev/null | tr -d '\r')")"
    appdata="$(realpath -m "$appdata")"
    program_files="$WINEPREFIX/drive_c/Program Files"
    [ -d "$appdata" ] && [ -d "$program_files" ] ||
        fail "no AppData or Program Files in $WINEPREFIX"
}

play_from_zip() {
    echo "== The zip: $zip"
    local folder="$work/Jörg 山田"
    mkdir -p "$folder"
    unzip -q "$zip" -d "$folder"
    start_game "$folder/Vesk" vesk.exe zip
    check_title
    check_icon "$folder/Vesk/vesk.exe"
    check_play
    check_drag
    check_menu
    quit_game zip
    [ -z "$(find "$folder" -name '*.un')" ] || fail "unpacked copies left in $folder"
    pass "no unpacked copy left behind"
    [ ! -e "$appdata/Vesk" ] || fail "the game from the zip wrote to $appdata/Vesk"
    pass "the game from the zip keeps its files in its own folder"
}

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vesk'
shortcut() {
    echo "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vesk.lnk"
}

install_game() {
    echo "== The installer: $setup"
    wine "$setup" /S </dev/null >"$work/setup.log" 2>&1 || fail "the installer failed"
    local file
    for file in vesk.exe SDL.dll SDL_mixer.dll libmikmod-3.dll sprites sound uninstall.exe; do
        [ -e "$program_files/Vesk/$file" ] || fail "the installer put no $file in Program Files"
    done
    [ -f "$(shortcut)" ] || fail "no Start-menu shortcut $(shortcut)"
    local entry
    entry="$(wine reg query "$uninstall_key" </dev/null 2>/dev/null | tr -d '\r')"
    local installed='C:\Program Files\Vesk'
    for value in "DisplayName    REG_SZ    Vesk" "DisplayVersion    REG_SZ    $version" \
        "Publisher    REG_SZ    The Vesk developers" \
        "DisplayIcon    REG_SZ    $installed\vesk.exe" "InstallLocation    REG_SZ    $installed" \
        "UninstallString    REG_SZ    \"$installed\uninstall.exe\"" \
        "QuietUninstallString    REG_SZ    \"$installed\uninstall.exe\" /S" \
        "NoModify    REG_DWORD    0x1" "NoRepair    REG_DWORD    0x1" \
        "EstimatedSize    REG_DWORD"; do
        grep -qF "$value" <<<"$entry" || fail "the Add/Remove Programs entry lacks: $value"
    done
    pass "installed silently in Program Files, with its shortcut and its uninstall entry"
}

# Whether the installed game has an unpacked copy among the player's files.
unpacked_copy() {
    [ -n "$(find "$appdata/Vesk" -name '*.un' 2>/dev/null)" ]
}

# Plays the installed game started in `folder`, then quits it with the key: while it runs, its
# unpacked copy is among the player's files, gone once it has ended, and nothing under Program
# Files changes.
play_installed() {
    local folder="$1" name="$2" key="$3"
    touch "$work/before-$name"
    start_game "$folder" 'C:\Program Files\Vesk\vesk.exe' "$name"
    wait_for "unpacked copy in $appdata/Vesk" unpacked_copy
    snap "$name"
    pass "started from $folder, the installed game keeps its files in %APPDATA%\\Vesk"
    quit_game "$name" "$key"
    ! unpacked_copy || fail "unpacked copies left in $appdata/Vesk after $key"
    pass "no unpacked copy left in %APPDATA%\\Vesk"
    local written
    written="$(find "$program_files" -newer "$work/before-$name")"
    [ -z "$written" ] || fail "the installed game wrote under Program Files: $written"
    pass "the installed game wrote nothing under Program Files"
}

uninstall_game() {
    # The player's own file, which the uninstaller must leave alone.
    echo 1234 >"$appdata/Vesk/highscore.vsk"
    # The uninstaller runs on from a copy of itself, so its end is seen by what it removes.
    wine 'C:\Program Files\Vesk\uninstall.exe' /S </dev/null >"$work/uninstall.log" 2>&1 ||
        fail "the uninstaller failed"
    uninstalled() { [ ! -e "$program_files/Vesk" ]; }
    wait_for "Program Files without Vesk after uninstalling" uninstalled
    [ -z "$(find "$program_files" -iname '*vesk*')" ] || fail "Vesk left in Program Files"
    [ ! -e "$(shortcut)" ] || fail "the Start-menu shortcut is still there"
    ! wine reg query "$uninstall_key" </dev/null >/dev/null 2>&1 ||
        fail "the Add/Remove Programs entry is still there"
    [ "$(cat "$appdata/Vesk/highscore.vsk" 2>/dev/null)" = 1234 ] ||
        fail "uninstalling touched the player's files in $appdata/Vesk"
    pass "uninstalled silently; the player's files in %APPDATA%\\Vesk stay"
}

# The window titled `1` (a pattern for xdotool), in `window`.
find_window_named() {
    window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)"
    [ -n "$window" ]
}

# The window's size as a box for changed_pixels, from a picture of it.
whole_box() {
    identify -format '%wx%h+0+0' "$1"
}

# Whether the window's picture holds still for half a second: its page is drawn.
page_settled() {
    shoot || return 1
    cp "$last_shot" "$work/page.png"
    sleep 0.5
    shoot || return 1
    [ "$(changed_pixels "$work/page.png" "$last_shot" "$(whole_box "$last_shot")")" -eq 0 ]
}

# Whether the window now shows another page than the picture kept last, and holds still on it.
new_page_shown() {
    shoot || return 1
    [ "$(changed_pixels "$kept_page" "$last_shot" "$(whole_box "$last_shot")")" -gt 0 ] &&
        page_settled
}

# Presses `key` in the wizard and keeps the page that follows as `name`.
turn_page() {
    local key="$1" name="$2"
    xdotool windowfocus "$window"
    xdotool key "$key"
    wait_for "page $name" new_page_shown
    keep "$name"
    kept_page="$last_shot"
}

# The installer and the uninstaller with their pages, as a player clicks through them; a picture
# of each page is kept. The last page's "Start Vesk", left ticked, starts the game.
walk_installer_pages() {
    echo "== The installer's pages"
    (exec wine "$setup" >"$work/setup-pages.log" 2>&1) &
    game_pid=$!
    wait_for "window of the installer" find_window_named "^Vesk $version Setup"
    wait_for "picture of the installer's first page" page_settled
    keep setup-licence
    kept_page="$last_shot"
    turn_page Return setup-folder
    # The page of the files being copied turns by itself to the last page, whose side shows the
    # game's picture: night blue where the other pages have their white head.
    xdotool key Return
    finished_page_shown() {
        shoot && [ "$(convert "$last_shot" -format '%[hex:p{10,10}]' info:)" = 0E1022 ]
    }
    wait_for "last page of the installer" finished_page_shown
    keep setup-finished
    [ -f "$program_files/Vesk/vesk.exe" ] || fail "the installer's pages installed no game"
    pass "the installer shows its licence, folder and last pages (see the screenshots)"
    local installer="$game_pid"
    xdotool key Return
    wait "$installer" || fail "the installer failed after its last page"
    game_pid=""
    wait_for "window of the game started by \"Start Vesk\"" find_window_named '^Vesk$'
    wait_for "unpacked copy in $appdata/Vesk" unpacked_copy
    snap started-by-setup
    pass "\"Start Vesk\" on the last page starts the installed game"
    xdotool windowfocus "$window"
    xdotool key Tab
    game_gone() { ! find_window_named '^Vesk$' && ! unpacked_copy; }
    wait_for "end of the game after Tab, without its copies" game_gone

    # The uninstaller goes on from a copy of itself, and the program started ends at once.
    wine 'C:\Program Files\Vesk\uninstall.exe' </dev/null >"$work/uninstall-pages.log" 2>&1 ||
        fail "the uninstaller did not start"
    wait_for "window of the uninstaller" find_window_named '^Vesk Uninstall'
    wait_for "picture of the uninstaller's first page" page_settled
    keep uninstall-confirm
    kept_page="$last_shot"
    turn_page Return uninstall-done
    uninstalled() { [ ! -e "$program_files/Vesk" ]; }
    wait_for "Program Files without Vesk after uninstalling" uninstalled
    xdotool key Return
    pass "the uninstaller shows its pages and removes the game (see the screenshots)"
}

[ -f "$zip" ] && [ -f "$setup" ] ||
    fail "no $zip and $setup: make them with scripts/package-windows.sh"
"$root/scripts/setup.sh" "$build/apt.log" xvfb xdotool imagemagick x11-utils icoutils unzip \
    wine wine64 >/dev/null
rm -rf "$work"
mkdir -p "$shots"
start_display
start_wine
play_from_zip
install_game
mkdir -p "$work/elsewhere"
play_installed "$work/elsewhere" installed Tab
# The Start-menu shortcut starts the game in its own folder; the window's close ends it.
play_installed "$program_files/Vesk" installed-shortcut alt+F4
uninstall_game
walk_installer_pages
echo "All checks passed. Screenshots: $shots"
