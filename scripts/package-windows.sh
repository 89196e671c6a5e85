#!/usr/bin/env bash
# Builds the game for 64-bit Windows (scripts/build-windows.sh) and packs it twice, into
# build-windows/:
#   vesk-<version>-windows-x64.zip   one folder, Vesk: the game, its DLLs, pictures and sounds,
#                                    README.txt, LICENSE.txt and the libraries' licences
#   vesk-<version>-setup.exe         the installer (NSIS), holding the same folder
# Every file is stripped; the zip's entries are sorted, and they and the programs' headers carry
# the last commit's time, so the same sources give the same zip.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-windows"
host=x86_64-w64-mingw32

"$root/scripts/build-windows.sh"
"$root/scripts/setup.sh" "$build/apt.log" nsis zip

# The build's own settings: the libraries' folder and the game's version.
setting() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
prefix="$(setting VESK_WINDOWS_LIBS)"
version="$(setting CMAKE_PROJECT_VERSION)"
package="$build/package"
stage="$package/Vesk"
stamp="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1767225600)"
zip="$build/vesk-$version-windows-x64.zip"
setup="$build/vesk-$version-setup.exe"

fail() {
    echo "package-windows.sh: $*" >&2
    exit 1
}

# Text for Notepad: CRLF line ends.
crlf() {
    sed 's/\r$//; s/$/\r/' "$1" >"$2"
}

# The libraries ship under their own licences: SDL, SDL_mixer and libmikmod from their source
# packages (kept by windows-libs.sh under their package names), zlib from Debian's package.
copy_licences() {
    local pair from to file
    for pair in libsdl1.2:SDL sdl-mixer1.2:SDL_mixer libmikmod:libmikmod; do
        from="$prefix/licences/${pair%%:*}"
        to="$stage/licences/${pair##*:}"
        [ -d "$from" ] || fail "no licence texts in $from"
        mkdir -p "$to"
        for file in "$from"/*; do
            crlf "$file" "$to/$(basename "$file").txt"
        done
    done
    mkdir -p "$stage/licences/zlib"
    crlf /usr/share/doc/libz-mingw-w64-dev/copyright "$stage/licences/zlib/copyright.txt"
}

# strip writes the time it runs into a program's header unless told another.
strip_program() {
    SOURCE_DATE_EPOCH="$stamp" "$host-strip" "$@"
}

stage_game() {
    rm -rf "$package"
    mkdir -p "$stage"
    cp "$build/run/vesk.exe" "$stage/"
    strip_program "$stage/vesk.exe"
    local dll
    for dll in SDL.dll SDL_mixer.dll libmikmod-3.dll; do
        cp "$prefix/bin/$dll" "$stage/"
        strip_program --strip-unneeded "$stage/$dll"
    done
    # Only what the generator wrote: a game played in the run folder leaves unpacked copies.
    cp -R "$build/run/sprites" "$build/run/sound" "$stage/"
    find "$stage" -name '*.un' -delete
    crlf "$root/dist/windows/README.txt" "$stage/README.txt"
    crlf "$root/LICENSE" "$stage/LICENSE.txt"
    copy_licences
}

# Every DLL the game loads must lie beside it or be a part of Windows (Wine's own copies name
# those): a runtime library of the cross compiler that slipped into the link, such as
# libwinpthread-1.dll, would be missing on a player's machine. vesk.exe loads SDL and
# SDL_mixer late (delay-loaded), and the linker leaves those out of the header objdump reads:
# their names are found among the program's strings, with any other DLL it names.
check_imports() {
    local system=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows file dll
    [ -d "$system" ] || fail "no list of Windows' own DLLs in $system (package wine64)"
    for file in "$stage"/*.exe "$stage"/*.dll; do
        for dll in $( ("$host-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'
                       "$host-strings" -a "$file" | grep -ix '[a-z0-9_.+-]*\.dll') | sort -u); do
            [ -f "$stage/$dll" ] || [ -f "$system/${dll,,}" ] ||
                fail "$(basename "$file") needs $dll, which is neither shipped nor part of Windows"
        done
    done
}

make_zip() {
    find "$stage" -exec touch -h -d "@$stamp" {} +
    rm -f "$zip"
    (cd "$package" && find Vesk | LC_ALL=C sort | TZ=UTC zip -X -9 -q "$zip" -@)
}

# The installer names every file twice, to install it and to remove it again; both lists come
# from the staged folder, so the uninstaller removes exactly what was installed.
write_file_lists() {
    local list="$1" path dir
    {
        echo '!macro InstallFiles'
        while IFS= read -r dir; do
            echo "    SetOutPath \"\$INSTDIR${dir:+\\${dir//\//\\}}\""
            find "$stage/$dir" -maxdepth 1 -type f | LC_ALL=C sort | sed 's/^/    File "/; s/$/"/'
        done < <(cd "$stage" && find . -type d | sed 's|^\./\?||' | LC_ALL=C sort)
        echo '!macroend'
        echo '!macro UninstallFiles'
        while IFS= read -r path; do
            echo "    Delete \"\$INSTDIR\\${path//\//\\}\""
        done < <(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
        while IFS= read -r dir; do
            echo "    RMDir \"\$INSTDIR\\${dir//\//\\}\""
        done < <(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r)
        echo '!macroend'
    } >"$list"
}

# The installer's licence page: the game's licence, after a word on its libraries'. Each
# paragraph is one line, which the page's box wraps to its width.
write_licence_page() {
    {
        echo "Vesk is free software under the MIT licence below."
        echo
        echo "SDL.dll, SDL_mixer.dll and libmikmod-3.dll are under the GNU Lesser General" \
            "Public License; zlib, built into vesk.exe, is under the zlib licence. Their" \
            "licence texts are in the folder licences beside the game."
        echo
        awk 'BEGIN { RS = ""; ORS = "\n\n" } { gsub(/\n/, " "); print }' "$root/LICENSE"
    } >"$package/licence.txt.lf"
    crlf "$package/licence.txt.lf" "$1"
    rm "$package/licence.txt.lf"
}

make_setup() {
    local list="$package/files.nsh" licence="$package/licence.txt"
    write_file_lists "$list"
    write_licence_page "$licence"
    makensis -V2 -DVERSION="$version" -DFILES="$list" -DOUTFILE="$setup" -DLICENCE="$licence" \
        -DSIZE_KB="$(du -sk "$stage" | cut -f1)" -DICON="$build/windows/vesk.ico" \
        -DSIDE="$build/windows/installer-side.bmp" \
        "$root/dist/windows/vesk.nsi" >"$package/makensis.log" 2>&1 ||
        fail "makensis failed; its output is in $package/makensis.log"
}

stage_game
check_imports
make_zip
make_setup
for file in "$zip" "$setup"; do
    echo "$file ($(du -k "$file" | cut -f1) KiB)"
done
