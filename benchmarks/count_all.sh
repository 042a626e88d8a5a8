#!/usr/bin/env bash
# Every instruction count of the benchmark in one command: SDL's dummy 16-bit screen (game
# beside floor), the desktop window at 3x on the classic library and on sdl12-compat, with
# and without a compositing manager (in an Xvfb of its own, 1280x1024 at 24 bits, no GPU; the
# game's passes playing on), the playing and title passes of them all side by side, and the
# ARM build under qemu.
#   benchmarks/count_all.sh
# Needs valgrind, Xvfb, sdl12-compat and what tools/console-build.sh needs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DGALLERY_BENCHMARKS=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target passes_benchmark >/dev/null
benchmark=build-bench/benchmarks/passes_benchmark

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
echo "== SDL's dummy 16-bit screen"
benchmarks/count_instructions.sh "$benchmark" | tee "$out/dummy"

display=""
for n in $(seq 150 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  display=":$n"
  break
done
[ -n "$display" ] || { echo "no free display for Xvfb" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$out"' EXIT
for _ in $(seq 50); do DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
compat="$(dirname "$(ls /usr/lib/*/sdl12-compat/libSDL-1.2.so.0 | head -n 1)")"
echo "== The window at 3x, classic SDL 1.2 (the passes playing on, the flip included)"
DISPLAY="$display" benchmarks/count_instructions.sh "$benchmark" --window --scale 3 | tee "$out/classic"
echo "== The window at 3x, sdl12-compat (the passes playing on, the flip included)"
DISPLAY="$display" LD_LIBRARY_PATH="$compat" benchmarks/count_instructions.sh "$benchmark" --window --scale 3 |
  tee "$out/compat"

# With a compositing manager, sdl12-compat's window takes the display's 32-bit visual: a
# stand-in holds the manager's selection (and composites nothing).
cc -O1 benchmarks/compositor_stand_in.c -o "$out/compositor" -lX11
DISPLAY="$display" "$out/compositor" &
compositor=$!
trap 'kill "$compositor" "$xvfb" 2>/dev/null; rm -rf "$out"' EXIT
sleep 0.5
echo "== The window at 3x, sdl12-compat with a compositing manager (the window of 32 bits)"
DISPLAY="$display" LD_LIBRARY_PATH="$compat" benchmarks/count_instructions.sh "$benchmark" --window --scale 3 |
  tee "$out/composited"
kill "$compositor"

echo "== Playing and title passes side by side (instructions per pass)"
awk 'FNR == 1 { file++ } $1 == "Playing" || $1 == "Title" { count[$1, file] = $2 }
  END {
    printf "%-10s %14s %16s %16s %20s\n", "pass", "dummy screen", "window, classic", "window, compat",
      "compat, composited"
    split("Playing Title", passes, " ")
    for (i = 1; i <= 2; ++i)
      printf "%-10s %14d %16d %16d %20d\n", passes[i], count[passes[i], 1], count[passes[i], 2],
        count[passes[i], 3], count[passes[i], 4]
  }' "$out/dummy" "$out/classic" "$out/compat" "$out/composited"

echo "== The ARM build under qemu-arm -cpu arm926"
benchmarks/count_arm_instructions.sh
