# shellcheck shell=bash
# Sourced by test.sh and play.sh for the sanitizer build: the first fault ends the program, and
# a leak fails it unless lsan.supp beside this file names it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"
export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
