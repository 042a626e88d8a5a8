#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need, and only those that
# are missing, so that a second run costs nothing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl1.2-compat
  libgtest-dev libbenchmark-dev zlib1g-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils libx11-dev
  imagemagick python3-pil
  desktop-file-utils appstream dpkg-dev lintian
  crossbuild-essential-armel qemu-user
  emscripten xmp vorbis-tools chromium python3-websocket
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
run_as_root=()
[ "$(id -u)" -ne 0 ] && run_as_root=(sudo)
"${run_as_root[@]}" apt-get update -qq
# env carries the variable through sudo, which would otherwise drop it.
"${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
