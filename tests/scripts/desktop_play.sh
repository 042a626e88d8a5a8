#!/usr/bin/env bash
# Desktop play in a real X window under Xvfb, on classic SDL 1.2 and on sdl12-compat, the
# window scaled three times by the game (as ./play and ./play --compat run it):
#   - the pace: while a game is played, the game's own count of passes per second
#     (GALLERY_PASS_RATE) lands between 55 and 61, the console's 60 Hz. The count also gives
#     the most a 60 Hz pace allows on the machine as busy as it is (each pass as long as its
#     work or its 1/60 s): where that is under 60 (a sanitizer build, a machine busy with
#     other work) the pace must come within 8 % of it instead, so that only waits of the
#     pace's own make the check fail;
#   - the mouse: a game of sixty real clicks at the targets seen up (tests/whole_game/
#     mouse_play.py): each click is one shot, the sixtieth ends the game, and the score
#     saved after the name entry shows that the clicks hit what they were aimed at.
# Screenshots and the game's output stay in $TEST_ARTIFACTS/desktop_play.
#
# usage: desktop_play.sh GALLERY_BINARY SOURCE_DIR
set -uo pipefail

gallery="$(realpath "${1:?usage: desktop_play.sh GALLERY_BINARY SOURCE_DIR}")"
source_dir="$(realpath "${2:?usage: desktop_play.sh GALLERY_BINARY SOURCE_DIR}")"
# shellcheck source=lib/xvfb_harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb_harness.sh"
helper="$source_dir/tests/whole_game/mouse_play.py"
python=/usr/bin/python3

XH_DISPLAY_FIRST="${XH_DISPLAY_FIRST:-110}"
xh_init desktop_play
xh_require_tools || xh_fail "tools missing (tools/setup.sh installs them)"
"$python" -c 'import PIL.ImageGrab' 2>/dev/null || xh_fail "python3-pil missing (tools/setup.sh installs it)"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER WAYLAND_DISPLAY GALLERY_PASS_RATE
xh_start_xvfb || xh_fail "could not start Xvfb"
export GALLERY_MEDIA="$source_dir/media"
compat_dir="$(dirname "$(ls /usr/lib/*/sdl12-compat/libSDL-1.2.so.0 2>/dev/null | head -n 1)")"
[ -f "$compat_dir/libSDL-1.2.so.0" ] || xh_fail "sdl12-compat (libsdl1.2-compat) is not installed"

# median FILE: the middle one of the numbers in the file, one a line.
median() { sort -n "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

play_library() {
  local library="$1" scale="$2" run="$XH_WORK/$1" pid err extra=()
  mkdir -p "$run"
  ln -s "$source_dir/media" "$run/media"
  # Every score from -60 up enters this table, so the game ends in the name entry.
  printf 'AAA -99\nBBB -99\nCCC -99\n' >"$run/scores.dat"
  [ "$library" = compat ] && extra=(LD_LIBRARY_PATH="$compat_dir")
  cd "$run" || return 1
  xh_launch "$library" SDL_AUDIODRIVER=dummy GALLERY_PASS_RATE=1 "${extra[@]}" -- "$gallery"
  pid=$XH_PID
  cd - >/dev/null || return 1
  err="$XH_ARTIFACTS/$library.stderr"
  local wid size
  wid="$(xh_wait_window "$pid" 'Penga Shooting Gallery' 30)" || { xh_check false "$library: no window"; return; }
  read -r -a size <<<"$(xh_window_size "$wid")"
  xh_check test "${size[0]}x${size[1]}" = "$((320 * scale))x$((240 * scale))"

  # The splash lasts 2.5 s; then Return starts a game and the room follows half a second on.
  sleep 3.5
  xh_key "$wid" Return
  sleep 1.5
  # Three whole seconds of play, no shot fired.
  local from
  from=$(wc -l <"$err")
  sleep 3.3
  tail -n +"$((from + 1))" "$err" | grep '^passes per second: ' | head -n 3 >"$XH_WORK/lines"
  awk '{print $4}' "$XH_WORK/lines" >"$XH_WORK/rates"
  tr -d ')' <"$XH_WORK/lines" | awk '{print $NF}' >"$XH_WORK/most"
  local rate most
  rate="$(median "$XH_WORK/rates")"
  most="$(median "$XH_WORK/most")"
  xh_log "$library: passes per second while playing: $(tr '\n' ' ' <"$XH_WORK/rates")(median $rate;" \
    "at most $most with the machine this busy)"
  xh_check awk -v r="${rate:-0}" -v m="${most:-0}" \
    'BEGIN {low = m * 0.92 < 55 ? m * 0.92 : 55; exit !(m > 0 && r >= low && r <= 61)}'

  # Sixty clicks at the targets seen up.
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xh_check "$python" "$helper" play "$DISPLAY" "$wid" "$X" "$Y" "$scale" "$XH_ARTIFACTS/$library-shots.log"
  xh_screenshot "$wid" "$XH_ARTIFACTS/$library-after-shots.png"
  # The name entry: three X put the first letter three times and save the table.
  xh_key "$wid" x x x
  xh_wait_until 20 grep -qv -- '-99$' "$run/scores.dat"
  local score hits
  score="$(grep -v -- '-99$' "$run/scores.dat" | awk '{print $2}')"
  hits=$(( (${score:--60} + 60) / 2 ))
  # A click at a target's slot hits it unless the target went down meanwhile; a click that
  # landed on the wrong slot would hit one time in nine (about 7 of 60).
  xh_log "$library: score $score, $hits hits of 60 clicks"
  xh_check test "$hits" -ge 20
  xh_close_window "$wid"
  xh_wait_exit "$pid" 20 || xh_check false "$library: still running after the close request"
  # Standard error holds only the pass counts.
  xh_check test -z "$(grep -v '^passes per second: ' "$err")"
}

play_library classic 3
play_library compat 3

[ "$XH_FAILURES" -eq 0 ] || xh_fail "$XH_FAILURES checks failed; artefacts in $XH_ARTIFACTS"
echo "desktop_play: pace and mouse aiming hold on classic SDL 1.2 and sdl12-compat"
