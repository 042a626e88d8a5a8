#!/usr/bin/env bash
# The real `gallery` binary in a real X window under Xvfb, on classic SDL 1.2 and on
# sdl12-compat, ended during the name entry in each way of a table: the close button,
# SIGTERM and SIGHUP end it with status 0; the window destroyed and the connection killed
# end it as Xlib does (status 1), after one line saying the display went away. Each way
# first saves the entry as spelled so far. Closed in the pass of the last shot, before the name
# entry shows, the score is kept too. Two copies of the game in one folder keep both entries.
# Screenshots stay in $TEST_ARTIFACTS/xvfb_name_entry_ends (default /tmp/gallery-test-artifacts).
#
# usage: xvfb_name_entry_ends.sh GALLERY_BINARY SOURCE_DIR
# (XVFB_KEYS_LIBRARIES="classic" or "compat" runs one library only.)
set -uo pipefail

gallery="$(realpath "${1:?usage: xvfb_name_entry_ends.sh GALLERY_BINARY SOURCE_DIR}")"
source_dir="$(realpath "${2:?usage: xvfb_name_entry_ends.sh GALLERY_BINARY SOURCE_DIR}")"
# shellcheck source=lib/xvfb_harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb_harness.sh"

xh_init xvfb_name_entry_ends
xh_require_tools || xh_fail "tools missing (tools/setup.sh installs them)"
command -v xkill >/dev/null || xh_fail "xkill is missing (x11-utils; tools/setup.sh installs it)"
# The game must find the real display, not a driver chosen for the headless tests.
unset SDL_VIDEODRIVER SDL_AUDIODRIVER WAYLAND_DISPLAY
xh_start_xvfb 1280x1024x24 || xh_fail "could not start Xvfb"
# shellcheck source=lib/xvfb_game.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb_game.sh"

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
  if xh_wait_exit "$pid" 20; then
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

# The close button in the pass of the sixtieth shot: the key and the close come together, so
# the game reads them in one pass, before the name entry shows. The score is kept under no
# name, as closing the name entry at once keeps it.
close_with_last_shot() {
  local pid saved shots=()
  start_game last-shot || { XH_FAILURES=$((XH_FAILURES + 1)); return; }
  pid="$XH_PID"
  xh_check wait_showing title_320 15
  xh_key "$wid" Return
  xh_check wait_showing room 20
  for _ in $(seq 59); do shots+=(x); done
  xh_key "$wid" "${shots[@]}"
  xh_check xh_close_window "$wid" x
  if xh_wait_exit "$pid" 20; then
    xh_check test "$XH_STATUS" -eq 0
  else
    xh_check false "the game did not end when closed with its last shot"
  fi
  saved="$XH_WORK/$library-last-shot/scores.dat"
  cp "$saved" "$XH_ARTIFACTS/$library-last-shot-scores.dat"
  xh_check grep -qxE ' -?[0-9]+' <(head -n 1 "$saved")
  xh_check test "$(tail -n +2 "$saved")" = $'AAA -99\nBBB -99'
}

# Two copies of the game in one folder, both in their name entry at once: the first saves,
# then the second, and the table holds both entries.
other_window() {
  xdotool search --onlyvisible --name "$title_name" 2>/dev/null | grep -vx "$1" | head -n 1 | grep .
}
use_window() {
  wid="$1"
  xdotool windowraise "$wid"
}
two_copies() {
  local folder="$XH_WORK/$library-two" first second wid_first wid_second saved
  start_game two || { XH_FAILURES=$((XH_FAILURES + 1)); return; }
  first="$XH_PID" wid_first="$wid"
  # The second copy in the first one's folder.
  cd "$folder" || return
  xh_launch "$library-two-second" SDL_AUDIODRIVER=dummy -- "$gallery"
  second="$XH_PID"
  cd - >/dev/null || return
  if ! wid_second="$(xh_wait_until 20 other_window "$wid_first" && other_window "$wid_first")"; then
    xh_check false "the second copy showed no window"
    return
  fi
  # The windows overlap: the one played is raised, so that its screenshots are its own.
  use_window "$wid_first"
  xh_check wait_showing title_320 15
  use_window "$wid_second"
  xh_check wait_showing title_320 15
  use_window "$wid_first"
  play_a_game
  use_window "$wid_second"
  play_a_game
  xh_key "$wid_first" p q r
  xh_key "$wid_second" s t u
  saved="$folder/scores.dat"
  xh_check xh_wait_until 20 eval 'grep -q "^PQR " "$saved" && grep -q "^STU " "$saved"'
  cp "$saved" "$XH_ARTIFACTS/$library-two-copies-scores.dat"
  xh_check test "$(tail -n 1 "$saved")" = 'AAA -99'
  for wid in "$wid_first" "$wid_second"; do xh_check xh_close_window "$wid"; done
  xh_wait_exit "$first" 10
  xh_wait_exit "$second" 10
}

for library in ${XVFB_KEYS_LIBRARIES:-classic compat}; do
  xh_log "=== $library"
  step=0
  for row in "${ends_in_name_entry[@]}"; do
    read -r row_library way status <<<"$row"
    [ "$row_library" = "$library" ] && end_in_name_entry "$way" "$status"
  done
  close_with_last_shot
  [ "$library" = classic ] && two_copies
done

if [ "$XH_FAILURES" -ne 0 ]; then
  xh_fail "$XH_FAILURES checks failed; screenshots in $XH_ARTIFACTS"
fi
echo "xvfb_name_entry_ends: all checks passed on classic SDL 1.2 and sdl12-compat"
