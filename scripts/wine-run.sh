#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in the prefix VESK_WINEPREFIX (default: wine in
# build-windows).
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
# Once scripts/test.sh --windows has run, the build's prefix draws with Wine's null graphics
# driver and no window shows: give another prefix in VESK_WINEPREFIX to see the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${VESK_WINEPREFIX:-$root/build-windows/wine}"
export WINEDEBUG=-all
# No offer to install Mono or Gecko: the game needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
