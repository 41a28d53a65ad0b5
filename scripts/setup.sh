#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need,
# when they are missing. Safe to run again: it installs nothing that is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-base-dev-tools libgl-dev libxcb1-dev
  fonts-wine fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth openbox xdotool x11-utils x11-xserver-utils xclip wmctrl imagemagick
  clang libclang-rt-14-dev valgrind
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
