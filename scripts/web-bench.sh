#!/usr/bin/env bash
# The browser game's figures, taken in headless Chromium: the benchmarks of bench/ as a page
# (what they print), the download the game's page asks for, compressed as a server would send
# it, and the time from opening the page to the game's title, over three loads:
#   scripts/web-bench.sh [--build-dir DIR] [BENCHMARK_ARG...]
#   --build-dir DIR   take the pages as they are in this browser build, with the benchmarks in
#                     it; without it, build-web is built first by scripts/build-web.sh with them
#   BENCHMARK_ARG     for the benchmark program, for instance --benchmark_filter=BM_Frame
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/build-web"
if [ "${1:-}" = "--build-dir" ]; then
    dir="$(realpath "${2:?--build-dir needs a folder}")"
    shift 2
else
    "$root/scripts/build-web.sh" -DVESK_BENCHMARKS=ON >&2
fi
bench_site="$dir/vesk-bench"
game_site="$dir/vesk-web"
for file in "$bench_site/vesk_bench.wasm" "$game_site/vesk.wasm"; do
    [ -f "$file" ] || {
        echo "web-bench.sh: no $file: build with scripts/build-web.sh -DVESK_BENCHMARKS=ON" >&2
        exit 1
    }
done
"$root/scripts/setup.sh" "$dir/apt.log" chromium nodejs python3 >/dev/null

# Node 20 has its WebSocket behind a flag; later ones accept the flag too.
bench() {
    node --experimental-websocket --no-warnings "$root/scripts/web/bench.mjs" "$@"
}

echo "== The benchmarks in Chromium ($bench_site)"
bench benchmarks "$bench_site" "$@"

echo "== The game's download, each file compressed with gzip -9 (aim: 1 MB at most)"
total=0
for name in vesk.wasm vesk.js vesk.data; do
    size="$(gzip -9 -c "$game_site/$name" | wc -c)"
    total=$((total + size))
    printf '%-10s %9d bytes (%d uncompressed)\n' "$name" "$size" "$(wc -c <"$game_site/$name")"
done
printf '%-10s %9d bytes\n' total "$total"

echo "== From opening the page to the title ($game_site; aim: 2 s at most)"
bench load "$game_site" 3
