#!/usr/bin/env bash
# Installs what building and testing Vesk needs on Debian or Ubuntu; does nothing when all is there.
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl1.2-dev libsdl-mixer1.2-dev zlib1g-dev
          libgtest-dev libbenchmark-dev)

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
