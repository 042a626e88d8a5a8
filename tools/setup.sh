#!/usr/bin/env bash
# Installs the Debian packages that one or more of the project's commands need, and only those
# that are missing, so that a second run costs nothing. Uses sudo when not run as root.
#   tools/setup.sh GROUP...           installs the groups' packages (the groups are below)
#   tools/setup.sh --list GROUP...    prints the groups' packages, one a line, and installs nothing
#   tools/setup.sh --list             prints every group with its packages
set -euo pipefail

# The groups, the one list of what the project installs. Each names what it needs on a bare
# Debian 12 by itself (apt brings the dependencies); "@name" takes in another group.
#   play       ./play: the compiler, CMake and SDL 1.2 (classic and sdl12-compat)
#   unit       ./run-tests --quick: GoogleTest, zlib for the replay's frames and the media generator,
#              clang-format 14 for the code's style
#   window     the scripts in tests/scripts: the desktop game in Xvfb with real keys and clicks,
#              python3 with PIL, the installed game's checks of its desktop entry and metainfo
#   fuzz       the fuzzers' clang build with libFuzzer
#   page       tools/web-build.sh: emscripten, and the tune rendered and encoded for the page
#   page-test  the page's test in headless Chromium
#   package    tools/make-deb.sh (cpack's shlibdeps needs file) and lintian for its test
#   arm        tools/console-build.sh: the cross compiler, qemu, readelf and file for its checks
#   handheld   tools/handheld-build.sh: the same for aarch64, and xmllint and python3 for the
#              port folder's checks
#   bench      the benchmark: Google Benchmark, valgrind's callgrind and its headers
#   tests      ./run-tests: everything the full run builds and runs
groups="
play       g++ cmake make pkg-config libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl1.2-compat
unit       @play libgtest-dev zlib1g-dev clang-format-14
window     @play xvfb xdotool libx11-dev imagemagick python3-pil desktop-file-utils appstream
fuzz       @unit clang libclang-rt-14-dev
page       cmake make emscripten xmp vorbis-tools
page-test  @page chromium python3-websocket python3-pil
package    @play dpkg-dev file lintian
arm        cmake make pkg-config file binutils crossbuild-essential-armel qemu-user
handheld   cmake make pkg-config file binutils crossbuild-essential-arm64 qemu-user libxml2-utils python3
bench      @play libbenchmark-dev valgrind
tests      @unit @window @fuzz @page-test @package @arm @handheld
"

# packages_of GROUP: prints the group's packages, those of the groups it takes in included.
packages_of() {
  local line word
  line="$(awk -v name="$1" '$1 == name { $1 = ""; print }' <<<"$groups")"
  if [ -z "$line" ]; then
    echo "tools/setup.sh: no group named '$1' (groups: $(awk 'NF { printf "%s ", $1 }' <<<"$groups"))" >&2
    return 1
  fi
  for word in $line; do
    if [ "${word#@}" != "$word" ]; then packages_of "${word#@}"; else echo "$word"; fi
  done
}

list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
  if [ $# -eq 0 ]; then
    for group in $(awk 'NF { print $1 }' <<<"$groups"); do
      echo "$group: $(packages_of "$group" | sort -u | tr '\n' ' ')"
    done
    exit 0
  fi
fi
if [ $# -eq 0 ]; then
  echo "usage: tools/setup.sh [--list] GROUP... (groups: $(awk 'NF { printf "%s ", $1 }' <<<"$groups"))" >&2
  exit 2
fi

for group in "$@"; do
  packages_of "$group" >/dev/null || exit 2
done
mapfile -t packages < <(for group in "$@"; do packages_of "$group"; done | sort -u)
if [ "$list" -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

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
