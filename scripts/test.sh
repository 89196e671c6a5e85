#!/usr/bin/env bash
# Builds Vesk (installing what is missing) and runs every test, headless: each test in a
# process of its own through CTest, then the whole suite once in one process, where a test
# that leaves something behind trips up the ones after it.
#   --sanitize   build into build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
if [ "${1:-}" = "--sanitize" ]; then
    dir="$root/build-sanitize"
    "$root/scripts/build.sh" "$dir" -DVESK_SANITIZE=ON -DVESK_BENCHMARKS=OFF
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
    dir="$root/build"
    "$root/scripts/build.sh" "$dir"
fi
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy tests/vesk_tests --gtest_brief=1
