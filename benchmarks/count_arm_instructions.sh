#!/usr/bin/env bash
# Instructions per pass of the ARM build, game against floor, as the console's CPU runs them:
# the passes cross-built at -O3 (Release) and run under qemu-arm -cpu arm926 (ARMv5TE, no
# floating point unit) with our counting plugin (qemu/count_plugin.c). Each figure is the
# difference between a run of 30 passes and one of 10, over 20: start-up and loading cancel out.
#   benchmarks/count_arm_instructions.sh
# Uses the sysroot of tools/console-build.sh (made by it when missing); builds in
# build-arm/bench. BUILD_ARM names another folder than build-arm.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(mkdir -p "${BUILD_ARM:-build-arm}" && cd "${BUILD_ARM:-build-arm}" && pwd)"
sysroot="$out/sysroot"
cpu=arm926
[ -f "$sysroot/.roots" ] || tools/console-build.sh >&2

cmake -S . -B "$out/bench" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/arm-linux-gnueabi.cmake" \
  -DGALLERY_ARM_SYSROOT="$sysroot" -DGALLERY_QEMU_CPU="$cpu" -DCMAKE_BUILD_TYPE=Release \
  -DGALLERY_BENCHMARKS=ON -DGALLERY_TESTS=OFF -DGALLERY_MEDIA_GENERATOR=OFF >/dev/null
cmake --build "$out/bench" -j"$(nproc)" --target pass_runner >"$out/bench/build.log" 2>&1 ||
  { tail -n 20 "$out/bench/build.log" >&2; exit 1; }
plugin_dir="$out/bench/qemu-plugin"
benchmarks/qemu/qemu_plugin_header.sh "$plugin_dir"
cc -O2 -shared -fPIC -Wall -Wextra -I"$plugin_dir" benchmarks/qemu/count_plugin.c -o "$plugin_dir/libcount_plugin.so"

runner="$out/bench/benchmarks/pass_runner"
counts="$(mktemp -d)"
trap 'rm -rf "$counts"' EXIT
# count PASS game|floor N: every instruction of a run of N passes.
count() {
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy qemu-arm -cpu "$cpu" -L "$sysroot" \
    -plugin "$plugin_dir/libcount_plugin.so,out=$counts/n" "$runner" "$@" >/dev/null
  awk '/^instructions:/ { print $2 }' "$counts/n"
}
per_pass() { echo $(( ($(count "$1" "$2" 30) - $(count "$1" "$2" 10)) / 20 )); }
printf "%-12s %14s %14s %8s\n" "pass" "game instr" "floor instr" "ratio"
for pass in Playfield Playing Title HighScores; do
  game="$(per_pass "$pass" game)"
  floor="$(per_pass "$pass" floor)"
  awk -v p="$pass" -v g="$game" -v f="$floor" 'BEGIN { printf "%-12s %14d %14d %8.2f\n", p, g, f, g / f }'
done
