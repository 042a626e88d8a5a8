#!/usr/bin/env bash
# Builds the Debian package of the desktop game and prints its path:
#   tools/make-deb.sh [BUILD_FOLDER]        (default build-deb)
# A Release build with Debian's own compiler and hardening flags (dpkg-buildflags) in place
# of CMake's Release flags, so the font's checks stay in as in every other build of the
# game, and Debian's places for games (/usr/games, /usr/share/games); then cpack -G DEB,
# which strips the game and works out its dependencies with dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh package
folder="${1:-build-deb}"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE= \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games \
    -DGALLERY_TESTS=OFF -DGALLERY_MEDIA_GENERATOR=OFF >/dev/null
cmake --build "$folder" -j"$(nproc)" >/dev/null
rm -f "$folder"/penga-gallery_*.deb
(cd "$folder" && cpack -G DEB >/dev/null)
ls "$folder"/penga-gallery_*.deb
