#!/usr/bin/env bash
# The console game for 32-bit ARM in one command, checked under emulation:
#   tools/console-build.sh [--tests]
#
# 1. Debian's ARM (armel) SDL 1.2 libraries and what they need, downloaded as packages and
#    unpacked into a sysroot of the build's own (build-arm/sysroot); nothing for ARM is
#    installed on this machine. Kept between runs while the list of packages is the same.
# 2. The console configuration (-DGALLERY_CONSOLE=ON) cross-built with Debian's cross
#    compiler through cmake/arm-linux-gnueabi.cmake, with no compiler or linker warning,
#    and installed as the folder for the console's card: build-arm/card/penga/, the game as
#    penga.gpe beside media/.
# 3. penga.gpe run under qemu-user on an ARMv5TE CPU with SDL's dummy drivers in a scratch
#    folder: it prints its start-up line and goes on to the title (seen in qemu's log of its
#    system calls: the title's file looked at again after the splash) and keeps running there.
# 4. With --tests: the game's tests cross-built for ARM in the desktop configuration they are
#    written for, and run by CTest under qemu: the in-process tests, the replay cases with
#    their golden frames, long play and the killed saves.
#
# BUILD_ARM (default build-arm) names the folder everything goes in.
set -euo pipefail
cd "$(dirname "$0")/.."

tests=0
case "${1:-}" in
  --tests) tests=1 ;;
  "") ;;
  *) echo "usage: tools/console-build.sh [--tests]" >&2; exit 2 ;;
esac

arch=armel
triplet=arm-linux-gnueabi
cpu=arm926
out="$(mkdir -p "${BUILD_ARM:-build-arm}" && cd "${BUILD_ARM:-build-arm}" && pwd)"
sysroot="$out/sysroot"
jobs="$(nproc)"
started=$SECONDS
say() { echo "[console-build] $*"; }

tools/setup.sh arm

# ---- 1. The sysroot ------------------------------------------------------------------------
# The headers and link files the game and its tests build against, and the libraries they
# run with, with everything those need in turn at run time.
headers=(libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libgtest-dev zlib1g-dev)
roots=(libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2 zlib1g libc6 libstdc++6)
# The other provider of SDL 1.2 (sdl12-compat) is left out: it would stand in for the classic
# library.
source tools/lib/debian_sysroot.sh
debian_sysroot "$arch" "$sysroot" "$out/debs" '^libsdl1\.2-compat[a-z-]*:' "${headers[*]}" "${roots[*]}"

# ---- 2. The console build and the card's folder --------------------------------------------
configure() {
  cmake -S . -B "$1" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/arm-linux-gnueabi.cmake" \
    -DGALLERY_ARM_SYSROOT="$sysroot" -DGALLERY_QEMU_CPU="$cpu" "${@:2}" >/dev/null
}
source tools/lib/build_without_warnings.sh
configure "$out/console" -DCMAKE_BUILD_TYPE=Release -DGALLERY_CONSOLE=ON
build "$out/console"
card="$out/card/penga"
rm -rf "$out/card"
cmake --install "$out/console" --prefix "$card" --strip >/dev/null
say "card folder: $card ($(ls "$card" | tr '\n' ' '))"
say "$(file -b "$card/penga.gpe")"
if ! readelf -h "$card/penga.gpe" | grep -q "Machine: *ARM"; then
  say "penga.gpe is not an ARM program"
  exit 1
fi
if readelf -d "$card/penga.gpe" | grep -q -E "RPATH|RUNPATH"; then
  say "penga.gpe carries a run path: $(readelf -d "$card/penga.gpe" | grep -E 'RPATH|RUNPATH')"
  exit 1
fi

# ---- 3. The card's game under qemu -----------------------------------------------------------
scratch="$(mktemp -d /tmp/penga-arm-XXXXXX)"
qemu_pid=""
finish() {
  [ -n "$qemu_pid" ] && kill -KILL "$qemu_pid" 2>/dev/null && wait "$qemu_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT
cp -r "$card/." "$scratch/"
# Once it has shown what it should, the run is ended as the console shutting down ends it:
# SIGTERM, which the game takes at its next pass and ends with status 0.
(cd "$scratch" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  qemu-arm -cpu "$cpu" -L "$sysroot" -d strace -D "$scratch/syscalls.log" ./penga.gpe \
  >"$scratch/stdout" 2>"$scratch/stderr") &
qemu_pid=$!
# The title's calls on its file: the start-up check stats and opens it; the title, shown once
# the splash's 2.5 s are over, takes what the check decoded after a stat finds the file
# unchanged. Counted by name, as two calls may share a line of the log.
title_calls() {
  grep -o '"media/title_320.png"' "$scratch/syscalls.log" 2>/dev/null | wc -l
}
for _ in $(seq 600); do
  [ "$(title_calls)" -ge 3 ] && break
  kill -0 "$qemu_pid" 2>/dev/null || break
  sleep 0.1
done
sleep 1
alive=0
kill -0 "$qemu_pid" 2>/dev/null && alive=1
kill -TERM "$qemu_pid" 2>/dev/null || true
for _ in $(seq 100); do
  kill -0 "$qemu_pid" 2>/dev/null || break
  sleep 0.1
done
kill -KILL "$qemu_pid" 2>/dev/null || true
status=0
wait "$qemu_pid" 2>/dev/null || status=$?
qemu_pid=""
failures=0
check() {
  if eval "$2"; then say "ok: $1"; else say "FAILED: $1"; failures=$((failures + 1)); fi
}
check "the start-up line" 'cmp -s <(printf "\n App started \n") "$scratch/stdout"'
check "the title reached (its file looked at again after the splash)" '[ "$(title_calls)" -ge 3 ]'
check "still running on the title a second later" '[ "$alive" -eq 1 ]'
check "ended by SIGTERM with status 0" '[ "$status" -eq 0 ]'
check "nothing on standard error" '[ ! -s "$scratch/stderr" ]'
if [ "$failures" -ne 0 ]; then
  say "standard error: $(head -c 2000 "$scratch/stderr")"
  exit 1
fi

# ---- 4. The tests under qemu ---------------------------------------------------------------
# The desktop configuration, as the tests are written for it; every test program and every
# program a test starts runs under qemu. A cross build leaves out the fuzzers (the build
# machine's clang), the scripts that drive the desktop game in Xvfb, and the console
# hand-off to a menu the game starts with its own exec.
if [ "$tests" -eq 1 ]; then
  configure "$out/tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALLERY_TESTS=ON
  build "$out/tests"
  say "the tests under qemu-arm -cpu $cpu"
  ctest --test-dir "$out/tests" --output-on-failure -j"$jobs"
fi
say "done in $((SECONDS - started)) s"
