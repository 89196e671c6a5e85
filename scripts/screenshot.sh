#!/usr/bin/env bash
# Builds the game and its data, plays a moment of a game headless and writes the frame as the
# README's picture:
#   scripts/screenshot.sh [BUILD_DIR]   (default: build)
# writes docs/screenshot.png. The same sources always give the same picture.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target vesk_screenshot -j 2
"$build/tools/screenshot/vesk_screenshot" "$root/docs/screenshot.png" "$build/run"
echo "Wrote $root/docs/screenshot.png"
