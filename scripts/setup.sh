#!/usr/bin/env bash
# Installs what a caller needs on Debian or Ubuntu, through sudo when not root; does nothing when
# all of it is there. apt's own output goes to a log, and only one line per step is printed:
#   scripts/setup.sh LOG [--game] [--tests] [--lists] [PACKAGE...]
#   LOG       apt's output (the log's path is printed when a step fails)
#   --game    building and running the game
#   --tests   building and running the tests and the benchmarks, packing the .deb and checking
#             it (lintian) and the desktop entry and the metainfo installed with the game
#   --lists   fetch the package lists even when nothing is missing, for `apt-get download`
#   PACKAGE   any further package
set -euo pipefail

log="$1"
shift
packages=()
lists=""
for word in "$@"; do
    case "$word" in
    --game) packages+=(g++ cmake make pkg-config libsdl1.2-dev libsdl-mixer1.2-dev zlib1g-dev) ;;
    --tests)
        packages+=(libgtest-dev libbenchmark-dev dpkg-dev file desktop-file-utils appstream
                   lintian)
        ;;
    --lists) lists=1 ;;
    *) packages+=("$word") ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && [ -z "$lists" ] && exit 0

# sudo drops the environment, so the setting that keeps debconf from asking goes through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo "${as_root[@]}"); fi

# Runs one step with its output appended to the log.
step() {
    local title="$1"
    shift
    echo "$title"
    echo "== $title" >>"$log"
    if ! "${as_root[@]}" "$@" >>"$log" 2>&1; then
        echo "Failed; apt's output is in $log" >&2
        exit 1
    fi
}

mkdir -p "$(dirname "$log")"
echo "== $(date)" >>"$log"
step "Updating package lists ..." apt-get -o DPkg::Lock::Timeout=600 update
if [ ${#missing[@]} -gt 0 ]; then
    step "Installing: ${missing[*]}" apt-get -o DPkg::Lock::Timeout=600 install -y \
        --no-install-recommends "${missing[@]}"
fi
