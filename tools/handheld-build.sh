#!/usr/bin/env bash
# The game for today's 64-bit ARM Linux handhelds, as the folder their port managers install:
#   tools/handheld-build.sh [--tests]
#
# 1. Debian's arm64 libraries, downloaded as packages and unpacked into build-handheld/sysroot:
#    classic SDL 1.2 for the build and the tests, sdl12-compat and SDL 2 for the port's own
#    libraries and the launcher's check. Nothing for arm64 is installed on this machine.
# 2. The desktop configuration cross-built for aarch64 with Debian's cross compiler
#    (cmake/aarch64-linux-gnu.cmake), with no compiler or linker warning, libstdc++ linked in,
#    and laid out as build-handheld/penga/: the launcher "Penga Shooting Gallery.sh", the game
#    beside media/, libs/ (sdl12-compat, SDL_image 1.2, SDL_mixer 1.2 and what they load, not
#    SDL 2 nor the C library), port.json, README.md, screenshot.png, gameinfo.xml, licences/.
#    The lowest C library the folder needs (its highest GLIBC_ symbol version) is printed and
#    written into the port's README and launcher; the folder's size is printed.
# 3. The launcher under a stand-in port manager of our own (a control file with the screen's
#    size and a pad mapping), the game under qemu-aarch64 with SDL's dummy drivers over the
#    port's libs and Debian's SDL 2: it must reach the title, standing in the port folder
#    (where scores.dat and controls.txt are kept), and write its log beside itself.
# 4. With --tests: the game's tests cross-built for aarch64 and run by CTest under
#    qemu-aarch64 against Debian's arm64 libraries: the in-process tests, the replay cases
#    with their golden frames byte for byte, long play and the killed saves.
#
# BUILD_HANDHELD (default build-handheld) names the folder everything goes in.
set -euo pipefail
cd "$(dirname "$0")/.."

tests=0
case "${1:-}" in
  --tests) tests=1 ;;
  "") ;;
  *) echo "usage: tools/handheld-build.sh [--tests]" >&2; exit 2 ;;
esac

arch=arm64
triplet=aarch64-linux-gnu
cpu=cortex-a53
out="$(mkdir -p "${BUILD_HANDHELD:-build-handheld}" && cd "${BUILD_HANDHELD:-build-handheld}" && pwd)"
sysroot="$out/sysroot"
port="$out/penga"
launcher_name="Penga Shooting Gallery.sh"
jobs="$(nproc)"
started=$SECONDS
say() { echo "[handheld-build] $*"; }

tools/setup.sh handheld

# ---- 1. The sysroot ------------------------------------------------------------------------
headers="libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libgtest-dev zlib1g-dev"
roots="libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2 libsdl1.2-compat libsdl2-2.0-0 zlib1g libc6 libstdc++6"
# sdl12-compat keeps its library in a folder of its own; its shim, which would put it in
# place of the classic library, is left out.
source tools/lib/debian_sysroot.sh
debian_sysroot "$arch" "$sysroot" "$out/debs" '^libsdl1\.2-compat-shim:' "$headers" "$roots"
libdir="$sysroot/usr/lib/$triplet"

# ---- 2. The game and the port folder -------------------------------------------------------
configure() {
  LDFLAGS="-static-libstdc++ -static-libgcc" cmake -S . -B "$1" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
    -DGALLERY_ARM_SYSROOT="$sysroot" -DGALLERY_QEMU_CPU="$cpu" "${@:2}" >/dev/null
}
source tools/lib/build_without_warnings.sh
configure "$out/game" -DCMAKE_BUILD_TYPE=Release -DGALLERY_TESTS=OFF -DGALLERY_MEDIA_GENERATOR=OFF
build "$out/game" --target gallery

rm -rf "$port"
mkdir -p "$port/libs" "$port/licences"
cp "$out/game/gallery" "$port/penga"
"$triplet-strip" "$port/penga"
cp -r media "$port/media"
if ! readelf -h "$port/penga" | grep -q "Machine: *AArch64"; then
  say "penga is not an aarch64 program"
  exit 1
fi
if readelf -d "$port/penga" | grep -q -E "RPATH|RUNPATH"; then
  say "penga carries a run path: $(readelf -d "$port/penga" | grep -E 'RPATH|RUNPATH')"
  exit 1
fi

# The libraries: what the game needs, and what those need in turn, but for the C library's
# own and the device's SDL 2 (with its KMS/DRM video and its sound) and ALSA's library, which
# SDL 2 loads with the device's own sound plugins. sdl12-compat stands in for SDL 1.2.
system_library() {
  case "$1" in
    libc.so.* | libm.so.* | libdl.so.* | libpthread.so.* | librt.so.* | libresolv.so.* | libutil.so.* | \
      ld-linux-aarch64.so.* | libSDL2-2.0.so.0 | libasound.so.2) return 0 ;;
  esac
  return 1
}
find_library() {
  local name="$1" folder
  for folder in "$libdir/sdl12-compat" "$libdir" "$sysroot/lib/$triplet" "$libdir/pulseaudio"; do
    if [ -e "$folder/$name" ]; then
      echo "$folder/$name"
      return 0
    fi
  done
  return 1
}
needed_of() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
queue=($(needed_of "$port/penga"))
: >"$out/library-sources"
missing=()
while [ ${#queue[@]} -gt 0 ]; do
  name="${queue[0]}"
  queue=("${queue[@]:1}")
  system_library "$name" && continue
  [ -e "$port/libs/$name" ] && continue
  if ! path="$(find_library "$name")"; then
    missing+=("$name")
    continue
  fi
  cp -L "$path" "$port/libs/$name"
  echo "$name ${path#"$sysroot"}" >>"$out/library-sources"
  queue+=($(needed_of "$port/libs/$name"))
done
if [ ${#missing[@]} -ne 0 ]; then
  say "libraries not found in the sysroot: ${missing[*]}"
  exit 1
fi
"$triplet-strip" --strip-unneeded "$port"/libs/*

# The licences: the game's, and the copyright file of each Debian package a library came
# from.
cp packaging/copyright "$port/licences/penga.copyright"
owners="$out/file-owners"
for deb in "$out"/debs/*.deb; do
  package="$(dpkg-deb -f "$deb" Package)"
  dpkg-deb -c "$deb" | awk -v package="$package" '{ sub(/^\./, "", $6); print $6, package }'
done >"$owners"
# Where two packages hold the same path, the one unpacked last is the file copied.
while read -r name path; do
  owner="$(awk -v path="$path" '$1 == path { owner = $2 } END { print owner }' "$owners")"
  if [ -z "$owner" ] || [ ! -f "$sysroot/usr/share/doc/$owner/copyright" ]; then
    say "no licence found for $name ($path)"
    exit 1
  fi
  cp "$sysroot/usr/share/doc/$owner/copyright" "$port/licences/$owner.copyright"
done <"$out/library-sources"

# The lowest C library the folder runs on: the highest GLIBC_ version its files ask for.
glibc="$(for file in "$port/penga" "$port"/libs/*; do readelf --version-info -W "$file"; done |
  grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)"
say "the C library it needs: glibc $glibc or newer"

version="$(sed -n 's/^project(gallery VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
sed -e "s/@GLIBC@/$glibc/g" -e "s/@VERSION@/$version/g" packaging/handheld/launcher.sh >"$port/$launcher_name"
chmod +x "$port/$launcher_name" "$port/penga"
for file in port.json README.md gameinfo.xml; do
  sed -e "s/@GLIBC@/$glibc/g" -e "s/@VERSION@/$version/g" "packaging/handheld/$file" >"$port/$file"
done
# The screenshot: the game's own title frame, the one the replay test checks byte for byte.
cp tests/replay/golden/title.png "$port/screenshot.png"

python3 -m json.tool "$port/port.json" >/dev/null
xmllint --noout "$port/gameinfo.xml"
size="$(du -sh "$port" | cut -f1)"
say "port folder: $port, $size ($(du -sh "$port/libs" | cut -f1) of it libraries: $(ls "$port/libs" | wc -l) files)"

# ---- 3. The launcher under a stand-in port manager ------------------------------------------
tests/handheld/launcher_test.sh "$port" "$sysroot" "$cpu"

# ---- 4. The tests under qemu ---------------------------------------------------------------
if [ "$tests" -eq 1 ]; then
  configure "$out/tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALLERY_TESTS=ON
  build "$out/tests"
  say "the tests under qemu-aarch64 -cpu $cpu"
  ctest --test-dir "$out/tests" --output-on-failure -j"$jobs"
fi
say "done in $((SECONDS - started)) s"
