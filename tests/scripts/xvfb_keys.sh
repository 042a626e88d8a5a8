#!/usr/bin/env bash
# The real `gallery` binary in a real X window under Xvfb, on classic SDL 1.2 and on
# sdl12-compat (scaled three times, as ./play runs it), driven by real key presses:
#   - the splash gives way to the title;
#   - Y shows the instructions and A returns, Escape (A) too, B the high scores;
#   - Return starts a game, sixty presses of X and Space fire the sixty shots, and the
#     name entry that follows (every score beats this run's table) moves its letter with the
#     arrows and the keypad, while up and left held together (the diagonal) do not;
#   - a close request (WM_DELETE_WINDOW, as a window manager sends it) ends the game with
#     status 0;
#   - in a second run, Tab (SELECT) on the title shows the credits and ends with status 0;
#   - in a third, a name typed on the keyboard (the full stop, Backspace, X, A and Shift+1 for
#     the exclamation mark) is saved as typed, and Escape then returns to the title.
# (xvfb_name_entry_ends.sh ends the game during the name entry in every way.)
# Screenshots stay in $TEST_ARTIFACTS/xvfb_keys (default /tmp/gallery-test-artifacts).
#
# usage: xvfb_keys.sh GALLERY_BINARY SOURCE_DIR
# (XVFB_KEYS_LIBRARIES="classic" or "compat" runs one library only.)
set -uo pipefail

gallery="$(realpath "${1:?usage: xvfb_keys.sh GALLERY_BINARY SOURCE_DIR}")"
source_dir="$(realpath "${2:?usage: xvfb_keys.sh GALLERY_BINARY SOURCE_DIR}")"
# shellcheck source=lib/xvfb_harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb_harness.sh"

xh_init xvfb_keys
xh_require_tools || xh_fail "tools missing (tools/setup.sh installs them)"
# The game must find the real display, not a driver chosen for the headless tests.
unset SDL_VIDEODRIVER SDL_AUDIODRIVER WAYLAND_DISPLAY
xh_start_xvfb 1280x1024x24 || xh_fail "could not start Xvfb"
# shellcheck source=lib/xvfb_game.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb_game.sh"

play_through() {
  local pid
  start_game keys || { XH_FAILURES=$((XH_FAILURES + 1)); return; }
  pid="$XH_PID"
  [ "$library" = compat ] && xh_check test "$scale" -eq 3
  [ "$library" = classic ] && xh_check test "$scale" -eq 3

  xh_check wait_showing title_320 15
  xh_key "$wid" y
  xh_check wait_showing instructions_320
  xh_key "$wid" a
  xh_check wait_showing title_320
  xh_key "$wid" y
  xh_check wait_showing instructions_320
  xh_key "$wid" Escape
  xh_check wait_showing title_320
  shoot "$XH_WORK/title.png"
  xh_key "$wid" b
  xh_check xh_wait_until 20 differs_from "$XH_WORK/title.png"
  xh_check wait_showing instructions_320
  xh_key "$wid" a
  xh_check wait_showing title_320

  play_a_game
  sleep 0.5
  local n0="$XH_WORK/name-A.png" n1="$XH_WORK/name-B.png"
  shoot "$n0"
  cp "$n0" "$XH_ARTIFACTS/$library-name-first-letter.png"
  xh_check press_until_changed "$n0" "$n1" Right
  cp "$n1" "$XH_ARTIFACTS/$library-name-next-letter.png"
  xh_key "$wid" Left
  xh_check xh_wait_until 20 same_as "$n0"
  xh_key "$wid" KP_6
  xh_check xh_wait_until 20 same_as "$n1"
  xh_key "$wid" KP_4
  xh_check xh_wait_until 20 same_as "$n0"
  # Up then left held together is up-left, which the name entry ignores: the letter stays.
  xh_key_down "$wid" Up
  xh_key_down "$wid" Left
  xh_key_up "$wid" Left
  xh_key_up "$wid" Up
  sleep 1
  xh_check same_as "$n0"
  # Left alone still moves it (to the last character of the alphabet).
  xh_check press_until_changed "$n0" "$XH_WORK/name-last.png" Left
  cp "$XH_WORK/name-last.png" "$XH_ARTIFACTS/$library-name-previous-letter.png"

  # Escape (A) leaves the name entry for the title.
  xh_key "$wid" Escape
  xh_check wait_showing title_320

  # The window's close button: the game ends at once, with status 0.
  xh_check xh_close_window "$wid"
  if xh_wait_exit "$pid" 20; then
    xh_check test "$XH_STATUS" -eq 0
  else
    xh_check false "the game did not end after the close request"
  fi
  xh_check cmp -s <(printf '\n App started \n') "$XH_ARTIFACTS/$library-keys.stdout"
  xh_check test ! -s "$XH_ARTIFACTS/$library-keys.stderr"
}

credits_end() {
  local pid
  start_game credits || { XH_FAILURES=$((XH_FAILURES + 1)); return; }
  pid="$XH_PID"
  xh_check wait_showing title_320 15
  xh_key "$wid" Tab
  xh_check wait_showing instructions_320
  # The credits stay for 5 s, then the game ends as the menu hand-off does, with status 0.
  if xh_wait_exit "$pid" 15; then
    xh_check test "$XH_STATUS" -eq 0
  else
    xh_check false "the game did not end after the credits"
  fi
}

# A name typed on the keyboard: the full stop typed and taken back, then X, A and the
# exclamation mark (Shift+1), the letters that are buttons elsewhere typed as letters. The
# table shows it, and the file holds it as typed.
type_a_name() {
  local pid
  start_game typed || { XH_FAILURES=$((XH_FAILURES + 1)); return; }
  pid="$XH_PID"
  xh_check wait_showing title_320 15
  play_a_game
  sleep 0.5
  xh_key "$wid" period BackSpace x a exclam
  local saved="$XH_WORK/$library-typed/scores.dat"
  xh_check xh_wait_until 20 grep -qxE 'XA! -?[0-9]+' <(head -n 1 "$saved")
  xh_screenshot "$wid" "$XH_ARTIFACTS/$library-typed-name.png"
  cp "$saved" "$XH_ARTIFACTS/$library-typed-scores.dat"
  xh_check test "$(tail -n +2 "$saved")" = $'AAA -99\nBBB -99'
  xh_key "$wid" Escape
  xh_check wait_showing title_320
  xh_check xh_close_window "$wid"
  xh_check xh_wait_exit "$pid" 20
  xh_check test ! -s "$XH_ARTIFACTS/$library-typed.stderr"
}

for library in ${XVFB_KEYS_LIBRARIES:-classic compat}; do
  xh_log "=== $library"
  step=0
  play_through
  credits_end
  type_a_name
done

if [ "$XH_FAILURES" -ne 0 ]; then
  xh_fail "$XH_FAILURES checks failed; screenshots in $XH_ARTIFACTS"
fi
echo "xvfb_keys: all checks passed on classic SDL 1.2 and sdl12-compat"
