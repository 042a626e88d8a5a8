#!/usr/bin/env bash
# The real `gallery` binary in a real X window under Xvfb, on classic SDL 1.2 and on
# sdl12-compat, ended during the name entry in each way of a table: the close button,
# SIGTERM and SIGHUP end it with status 0; the window destroyed and the connection killed
# end it as Xlib does (status 1), after one line saying the display went away. Each way
# first saves the entry as spelled so far.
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
  for row in "${ends_in_name_entry[@]}"; do
    read -r row_library way status <<<"$row"
    [ "$row_library" = "$library" ] && end_in_name_entry "$way" "$status"
  done
done

if [ "$XH_FAILURES" -ne 0 ]; then
  xh_fail "$XH_FAILURES checks failed; screenshots in $XH_ARTIFACTS"
fi
echo "xvfb_name_entry_ends: all checks passed on classic SDL 1.2 and sdl12-compat"
