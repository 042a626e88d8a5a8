#!/usr/bin/env bash
# The desktop window the game scales itself, against the window it had before (sdl12-compat
# scaling the 320x240 screen with nearest pixels), in Xvfb at 24 bits:
#   - at 2x, 3x and 4x, on the classic library (the default) and on sdl12-compat, the title
#     shows the same pixels as sdl12-compat's own scaling, the interference patch left out
#     (it changes every frame); without --scale the window is 3x;
#   - on the whole screen (1280x1024) the picture is the 4x one, centred on black;
#   - switched to the whole screen with F11 and back, then unmapped and mapped again, the
#     game's flip (which sends only the rows that changed) shows the whole picture again.
# Screenshots stay in $TEST_ARTIFACTS/desktop_scale.
#
# usage: desktop_scale.sh GALLERY_BINARY SOURCE_DIR
set -uo pipefail

gallery="$(realpath "${1:?usage: desktop_scale.sh GALLERY_BINARY SOURCE_DIR}")"
source_dir="$(realpath "${2:?usage: desktop_scale.sh GALLERY_BINARY SOURCE_DIR}")"
# shellcheck source=lib/xvfb_harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb_harness.sh"
python=/usr/bin/python3

XH_DISPLAY_FIRST="${XH_DISPLAY_FIRST:-130}"
xh_init desktop_scale
xh_require_tools || xh_fail "tools missing (tools/setup.sh installs them)"
"$python" -c 'import PIL.Image' 2>/dev/null || xh_fail "python3-pil missing (tools/setup.sh installs it)"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER WAYLAND_DISPLAY SDL12COMPAT_WINDOW_SCALING SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
xh_start_xvfb 1280x1024x24 || xh_fail "could not start Xvfb"
compat_dir="$(xh_compat_dir)" || xh_fail "sdl12-compat (libsdl1.2-compat) is not installed"
cd "$source_dir" || exit 1

# title NAME ENV... -- ARGS...: the game started with the variables and options, its window's
# picture on the title saved as NAME.png once the splash is over (on the whole screen, the
# screen's: classic SDL shows it in a window of its own); prints the window's size.
title() {
  local name="$1" wid size
  shift
  local vars=()
  while [ "$1" != "--" ]; do vars+=("$1"); shift; done
  shift
  xh_launch "$name" SDL_AUDIODRIVER=dummy "${vars[@]}" -- "$gallery" "$@"
  wid="$(xh_wait_window "$XH_PID" 'Penga Shooting Gallery' 30)" || { xh_log "$name: no window"; return 1; }
  sleep 4
  local shown="$wid"
  [ "$name" = fullscreen ] && shown=root
  xh_screenshot "$shown" "$XH_ARTIFACTS/$name.png" || return 1
  read -r -a size <<<"$(xh_window_size "$wid")"
  xh_close_window "$wid"
  xh_wait_exit "$XH_PID" 10 || xh_log "$name: still running after the close request"
  echo "${size[0]}x${size[1]}"
}

# differing A B SCALE [X Y]: pixels of the picture at (X, Y) in A that differ from B, the
# interference patch (94x59 at 115,196 of the screen) left out.
differing() {
  "$python" - "$@" <<'PY'
import sys
from PIL import Image
a = Image.open(sys.argv[1]).convert("RGB")
b = Image.open(sys.argv[2]).convert("RGB")
s = int(sys.argv[3])
ox, oy = (int(sys.argv[4]), int(sys.argv[5])) if len(sys.argv) > 5 else (0, 0)
pa, pb = a.load(), b.load()
wrong = 0
for y in range(240 * s):
    for x in range(320 * s):
        if 115 <= x // s < 209 and 196 <= y // s < 255:
            continue
        wrong += pa[ox + x, oy + y] != pb[x, y]
print(wrong)
PY
}

for scale in 2 3 4; do
  before="$(title "before-$scale" LD_LIBRARY_PATH="$compat_dir" SDL12COMPAT_WINDOW_SCALING="$scale" -- )"
  xh_check test "$before" = "$((320 * scale))x$((240 * scale))"
  for library in classic compat; do
    extra=()
    [ "$library" = compat ] && extra=(LD_LIBRARY_PATH="$compat_dir")
    size="$(title "$library-$scale" "${extra[@]}" -- --scale "$scale")"
    xh_check test "$size" = "$((320 * scale))x$((240 * scale))"
    wrong="$(differing "$XH_ARTIFACTS/$library-$scale.png" "$XH_ARTIFACTS/before-$scale.png" "$scale")"
    xh_log "$library at ${scale}x: $wrong pixels differ from sdl12-compat's own scaling"
    xh_check test "${wrong:-1}" -eq 0
  done
done

size="$(title default --)"
xh_check test "$size" = 960x720

# The whole screen: 1280x1024 holds 4x (1280x960), 32 rows of black above and below.
size="$(title fullscreen -- --fullscreen)"
xh_check test "$size" = 1280x1024
wrong="$(differing "$XH_ARTIFACTS/fullscreen.png" "$XH_ARTIFACTS/before-4.png" 4 0 32)"
xh_log "the whole screen: $wrong pixels differ from the 4x window"
xh_check test "${wrong:-1}" -eq 0
black="$("$python" -c '
import sys
from PIL import Image
p = Image.open(sys.argv[1]).convert("RGB")
rows = list(range(32)) + list(range(992, 1024))
print(sum(p.getpixel((x, y)) != (0, 0, 0) for y in rows for x in range(1280)))' "$XH_ARTIFACTS/fullscreen.png")"
xh_check test "${black:-1}" -eq 0

# Switched while it runs: F11 to the whole screen, F11 back to the 3x window, then the
# window unmapped and mapped again (its pixels gone, an expose). A flip sends only the rows
# that changed, so each of these must bring the whole picture back. On both libraries.
for library in classic compat; do
  extra=()
  [ "$library" = compat ] && extra=(LD_LIBRARY_PATH="$compat_dir")
  xh_launch "$library-switched" SDL_AUDIODRIVER=dummy "${extra[@]}" -- "$gallery"
  wid="$(xh_wait_window "$XH_PID" 'Penga Shooting Gallery' 30)" || xh_fail "$library: no window"
  sleep 4
  xh_key "$wid" F11
  sleep 2
  wid="$(xh_wait_window "$XH_PID" 'Penga Shooting Gallery' 10)" || xh_fail "$library: no window on the whole screen"
  # sdl12-compat's window, with no window manager to place it, grows where it stood, partly
  # off the screen: moved to the corner (what comes into view is exposed), as a window
  # manager would place it.
  [ "$library" = compat ] && { xdotool windowmove --sync "$wid" 0 0; sleep 1; }
  xh_screenshot root "$XH_ARTIFACTS/$library-switched-whole.png"
  wrong="$(differing "$XH_ARTIFACTS/$library-switched-whole.png" "$XH_ARTIFACTS/before-4.png" 4 0 32)"
  xh_log "$library, switched to the whole screen: $wrong pixels differ from the 4x window"
  xh_check test "${wrong:-1}" -eq 0
  xh_key "$wid" F11
  sleep 2
  wid="$(xh_wait_window "$XH_PID" 'Penga Shooting Gallery' 10)" || xh_fail "$library: no window after the switch back"
  xh_screenshot "$wid" "$XH_ARTIFACTS/$library-switched-back.png"
  wrong="$(differing "$XH_ARTIFACTS/$library-switched-back.png" "$XH_ARTIFACTS/before-3.png" 3)"
  xh_log "$library, back in the window: $wrong pixels differ from sdl12-compat's own scaling"
  xh_check test "${wrong:-1}" -eq 0
  xdotool windowunmap --sync "$wid"
  sleep 0.5
  xdotool windowmap --sync "$wid"
  sleep 2
  xh_screenshot "$wid" "$XH_ARTIFACTS/$library-exposed.png"
  wrong="$(differing "$XH_ARTIFACTS/$library-exposed.png" "$XH_ARTIFACTS/before-3.png" 3)"
  xh_log "$library, mapped again: $wrong pixels differ from sdl12-compat's own scaling"
  xh_check test "${wrong:-1}" -eq 0
  xh_close_window "$wid"
  xh_wait_exit "$XH_PID" 10 || xh_log "$library: still running after the close request"
done

[ "$XH_FAILURES" -eq 0 ] || xh_fail "$XH_FAILURES checks failed; artefacts in $XH_ARTIFACTS"
echo "desktop_scale: the game's own scaling shows sdl12-compat's pixels at 2x, 3x and 4x, on the whole screen, and after a switch or an expose"
