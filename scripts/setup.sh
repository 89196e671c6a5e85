#!/usr/bin/env bash
# Installs what building and testing Vesk needs on Debian or Ubuntu, and any further packages
# named on the command line; does nothing when all is there.
set -euo pipefail

# The last line: packing the .deb (dpkg-shlibdeps, file) and checking the desktop entry and the
# metainfo that are installed with the game.
packages=(g++ cmake make pkg-config libsdl1.2-dev libsdl-mixer1.2-dev zlib1g-dev
          libgtest-dev libbenchmark-dev
          dpkg-dev file desktop-file-utils appstream "$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
