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
#     the exclamation mark) is saved as typed, and Escape then returns to the title;
#   - in more, the game ended during the name entry in each way of a table (the close button,
#     SIGTERM, SIGHUP: status 0; the window destroyed, the connection killed: Xlib's status 1
#     after one line saying the display went away) saves the entry as spelled so far.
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
command -v xkill >/dev/null || xh_fail "xkill is missing (x11-utils; tools/setup.sh installs it)"
# The game must find the real display, not a driver chosen for the headless tests.
unset SDL_VIDEODRIVER SDL_AUDIODRIVER WAYLAND_DISPLAY
xh_start_xvfb 1280x1024x24 || xh_fail "could not start Xvfb"

title_name='Penga Shooting Gallery'
compat_dir="$(xh_compat_dir)" || xh_fail "sdl12-compat is needed (tools/setup.sh installs it)"

# The game's own pixels compared: rows 0-189, above the interference patch (at y 196),
# which flickers on every menu screen; for the room, rows 0-119, above the scenery.
region=(0 0 320 190)
room_region=(0 0 320 120)
# A screen counts as showing a picture when at most this share (in thousandths) of the
# region differs from it, colours within 4% alike: the 16-bit screen rounds every colour,
# and the texts written over a backdrop cover a few per cent of it.
match_permille=150

# The region the picture is compared over.
region_of() {
  if [ "$1" = room ]; then echo "${room_region[@]}"; else echo "${region[@]}"; fi
}

# shoot CROP [PICTURE]: the window's region (the picture's, if given) cropped into CROP.
shoot() {
  local shot="$XH_WORK/shot.png" area
  read -r -a area <<<"$(region_of "${2:-}")"
  xh_screenshot "$wid" "$shot" || return 1
  xh_crop "$shot" "$1" "${area[@]}" "$scale"
}

# showing PICTURE: the window shows media/PICTURE.png over the picture's region.
showing() {
  local now="$XH_WORK/now.png" area diff
  read -r -a area <<<"$(region_of "$1")"
  shoot "$now" "$1" || return 1
  diff="$(xh_diff_pixels "$now" "$XH_WORK/ref-$1.png" 4%)" || return 1
  [ $((diff * 1000 / (area[2] * area[3] * scale * scale))) -le "$match_permille" ]
}

# wait_showing PICTURE [TIMEOUT]: waits until the window shows the picture and keeps a
# screenshot of it as LIBRARY-STEP-PICTURE.png.
step=0
wait_showing() {
  step=$((step + 1))
  if xh_wait_until "${2:-10}" showing "$1"; then
    xh_screenshot "$wid" "$XH_ARTIFACTS/$library-$(printf %02d $step)-$1.png"
    return 0
  fi
  xh_screenshot "$wid" "$XH_ARTIFACTS/$library-$(printf %02d $step)-not-$1.png"
  return 1
}

# same_as CROP: the region now is pixel for pixel the crop.
same_as() {
  local now="$XH_WORK/now.png" apart
  shoot "$now" || return 1
  apart="$(xh_diff_pixels "$now" "$1" 0%)" || return 1
  [ "$apart" -eq 0 ]
}
differs_from() { ! same_as "$1"; }

# Presses keys, then waits until the region settles into a state other than the one in
# FROM and saves it as TO.
press_until_changed() {
  local from="$1" to="$2"
  shift 2
  xh_key "$wid" "$@" || return 1
  xh_wait_until 5 differs_from "$from" || return 1
  sleep 0.3
  shoot "$to"
}

# Starts the game in a fresh folder of its own: media linked from the source tree, and a
# score table every game beats, so that a game ends in the name entry.
start_game() {
  local folder="$XH_WORK/$library-$1"
  mkdir -p "$folder"
  ln -s "$source_dir/media" "$folder/media"
  printf 'AAA -99\nBBB -99\nCCC -99\n' >"$folder/scores.dat"
  cd "$folder" || return 1
  if [ "$library" = compat ]; then
    xh_launch "$library-$1" SDL_AUDIODRIVER=dummy LD_LIBRARY_PATH="$compat_dir" \
      SDL12COMPAT_WINDOW_SCALING=3 SDL12COMPAT_SCALE_METHOD=nearest -- "$gallery"
  else
    xh_launch "$library-$1" SDL_AUDIODRIVER=dummy -- "$gallery"
  fi
  cd - >/dev/null || return 1
  wid="$(xh_wait_window "$XH_PID" "$title_name" 20)" || return 1
  local size
  read -r -a size <<<"$(xh_window_size "$wid")"
  scale=$((size[0] / 320))
  xh_log "$library: window $wid, ${size[0]}x${size[1]}, scale $scale"
  if [ "$scale" -lt 1 ] || [ "${size[0]}" -ne $((320 * scale)) ] || [ "${size[1]}" -ne $((240 * scale)) ]; then
    xh_log "window is not 320x240 times a whole number"
    return 1
  fi
  local picture area
  for picture in title_320 instructions_320 room; do
    read -r -a area <<<"$(region_of "$picture")"
    xh_scale_picture "$source_dir/media/$picture.png" "$XH_WORK/full.png" "$scale"
    xh_crop "$XH_WORK/full.png" "$XH_WORK/ref-$picture.png" "${area[@]}" "$scale"
  done
}

# From the title: a game, its get-ready picture, then the room with the targets and the score
# line; sixty presses of X and Space fire the sixty shots, and since the score beats the
# table, the name entry follows.
play_a_game() {
  xh_key "$wid" Return
  xh_check wait_showing room 10
  local shots=()
  for _ in $(seq 30); do shots+=(x space); done
  xh_key "$wid" "${shots[@]}"
  xh_check wait_showing instructions_320 15
}

play_through() {
  local pid
  start_game keys || { XH_FAILURES=$((XH_FAILURES + 1)); return; }
  pid="$XH_PID"
  [ "$library" = compat ] && xh_check test "$scale" -eq 3
  [ "$library" = classic ] && xh_check test "$scale" -eq 1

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
  xh_check xh_wait_until 5 differs_from "$XH_WORK/title.png"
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
  xh_check xh_wait_until 5 same_as "$n0"
  xh_key "$wid" KP_6
  xh_check xh_wait_until 5 same_as "$n1"
  xh_key "$wid" KP_4
  xh_check xh_wait_until 5 same_as "$n0"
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
  if xh_wait_exit "$pid" 10; then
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
  xh_check xh_wait_until 5 grep -qxE 'XA! -?[0-9]+' <(head -n 1 "$saved")
  xh_screenshot "$wid" "$XH_ARTIFACTS/$library-typed-name.png"
  cp "$saved" "$XH_ARTIFACTS/$library-typed-scores.dat"
  xh_check test "$(tail -n +2 "$saved")" = $'AAA -99\nBBB -99'
  xh_key "$wid" Escape
  xh_check wait_showing title_320
  xh_check xh_close_window "$wid"
  xh_check xh_wait_exit "$pid" 10
  xh_check test ! -s "$XH_ARTIFACTS/$library-typed.stderr"
}

# end_name_entry WAY PID: ends the game from outside the way a player, a desktop or a
# crash would.
end_name_entry() {
  case "$1" in
    close) xh_close_window "$wid" ;;
    term) kill -TERM "$2" ;;
    hup) kill -HUP "$2" ;;
    destroy) xdotool windowclose "$wid" ;;
    kill) xkill -id "$wid" >/dev/null ;;
  esac
}

# Ending the game during the name entry keeps the score: the entry goes into the table under
# the characters confirmed so far and the table is saved. Closed, it then ends with status 0;
# with its display gone, as Xlib ends it (status 1), after one line that says so.
# Rows: library, way, status.
ends_in_name_entry=(
  "classic close 0" "compat term 0"
  "classic hup 0" "compat hup 0"
  "classic destroy 1" "compat destroy 1"
  "classic kill 1" "compat kill 1"
)
end_in_name_entry() {
  local way="$1" status="$2" pid
  start_game "end-$way" || { XH_FAILURES=$((XH_FAILURES + 1)); return; }
  pid="$XH_PID"
  xh_check wait_showing title_320 15
  play_a_game
  sleep 0.5
  # B confirmed (Space is X there too), then C being chosen when the game is ended.
  xh_key "$wid" Right space Right
  sleep 0.5
  xh_check end_name_entry "$way" "$pid"
  if xh_wait_exit "$pid" 10; then
    xh_check test "$XH_STATUS" -eq "$status"
  else
    xh_check false "the game did not end ($way) during the name entry"
  fi
  local saved="$XH_WORK/$library-end-$way/scores.dat" err="$XH_ARTIFACTS/$library-end-$way.stderr"
  cp "$saved" "$XH_ARTIFACTS/$library-end-$way-scores.dat"
  xh_check grep -qxE 'B -?[0-9]+' <(head -n 1 "$saved")
  xh_check test "$(tail -n +2 "$saved")" = $'AAA -99\nBBB -99'
  if [ "$status" -eq 0 ]; then
    xh_check test ! -s "$err"
  else
    xh_check grep -qx 'The display went away: the score is kept under the name spelled so far.' "$err"
  fi
}

for library in ${XVFB_KEYS_LIBRARIES:-classic compat}; do
  xh_log "=== $library"
  step=0
  play_through
  credits_end
  type_a_name
  for row in "${ends_in_name_entry[@]}"; do
    read -r row_library way status <<<"$row"
    [ "$row_library" = "$library" ] && end_in_name_entry "$way" "$status"
  done
done

if [ "$XH_FAILURES" -ne 0 ]; then
  xh_fail "$XH_FAILURES checks failed; screenshots in $XH_ARTIFACTS"
fi
echo "xvfb_keys: all checks passed on classic SDL 1.2 and sdl12-compat"
