#!/usr/bin/env bash
# Builds the data generator and draws every picture onto a contact sheet, for looking at the art:
#   scripts/contact-sheet.sh [OUT_DIR]   (default: build/contact)
# writes OUT_DIR/contact.png (every picture at 2x, named) and OUT_DIR/board.png (a composed field).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/contact}"
build="$root/build"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target vesk_gen -j 2
mkdir -p "$out"
"$build/tools/vesk_gen" --contact-sheet "$out" "$out/run"
echo "Wrote $out/contact.png and $out/board.png"
