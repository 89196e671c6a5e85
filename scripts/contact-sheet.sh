#!/usr/bin/env bash
# Builds the game's data and draws every picture onto a contact sheet, for looking at the art:
#   scripts/contact-sheet.sh [OUT_DIR]   (default: build/contact)
# writes OUT_DIR/contact.png (every picture at 2x, named) and OUT_DIR/board.png (a composed
# field), from the pictures exactly as the build wrote them into build/run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/contact}"
build="$root/build"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target vesk_data -j 2
mkdir -p "$out"
"$build/tools/vesk_gen" --contact-sheet "$out" "$build/run"
echo "Wrote $out/contact.png and $out/board.png"
