#!/usr/bin/env bash
# Builds Vesk (installing what is missing) and starts it; any arguments go to the game
# (./scripts/play.sh --scale 2).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
cd "$root/build/run"
exec ./vesk "$@"
