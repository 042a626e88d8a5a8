#!/usr/bin/env bash
# A whole game played as a person would: the real `gallery` binary in a real X window under
# Xvfb, on classic SDL 1.2 and on sdl12-compat (scaled three times, as ./play runs it),
# driven by real key presses with the default keys:
#   title -> Y instructions -> A -> B high scores -> A -> Return, a game of sixty shots aimed
#   with the keypad over all nine slots (two shots in three at the target seen standing up)
#   -> name entry, spelt with Left/Right and X -> the table with the new entry -> A -> Tab,
#   the credits -> the game ends with status 0.
# Every screen is checked against its picture and against the screen before it, the score
# line against itself after every shot; "scores.dat" must hold the new entry. The sound
# goes through SDL's disk writer: the music is heard from start-up on, and the stream is the
# music alone (from a second run with no shots) plus exactly one pop or miss per shot, as
# many pops as the saved score says there were hits.
# The disk writer runs about twice as fast as the clock, and each shot waits for the sound
# of the last one to end in the stream, so no effect overlaps another on a machine of any
# speed. Screenshots stay in $TEST_ARTIFACTS/whole_game (default /tmp/gallery-test-artifacts).
#
# usage: whole_game.sh GALLERY_BINARY SOURCE_DIR
set -uo pipefail

gallery="$(realpath "${1:?usage: whole_game.sh GALLERY_BINARY SOURCE_DIR}")"
source_dir="$(realpath "${2:?usage: whole_game.sh GALLERY_BINARY SOURCE_DIR}")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=lib/xvfb_harness.sh
source "$here/lib/xvfb_harness.sh"
helper="$source_dir/tests/whole_game/whole_game.py"
# Debian's Python, the one that sees Debian's PIL.
python=/usr/bin/python3

XH_DISPLAY_FIRST="${XH_DISPLAY_FIRST:-70}"
xh_init whole_game
xh_require_tools || xh_fail "tools missing (tools/setup.sh installs them)"
"$python" -c 'import PIL.ImageGrab' 2>/dev/null || xh_fail "python3-pil missing (tools/setup.sh installs it)"
# The game must find the real display and this test's sound driver.
unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_DISKAUDIOFILE SDL_DISKAUDIODELAY WAYLAND_DISPLAY
xh_start_xvfb || xh_fail "could not start Xvfb"
export GALLERY_MEDIA="$source_dir/media"
compat_dir="$(xh_compat_dir)" || xh_fail "sdl12-compat is needed (tools/setup.sh installs it)"

differs() { "$python" "$helper" differ "$1" "$2" "$scale" "${@:3}"; }

# screen NAME PICTURE PREVIOUS [TIMEOUT]: waits until the window shows the picture and
# differs from the previous screen's screenshot (none for -), lets it settle, keeps a
# screenshot as LIBRARY-NN-NAME.png and checks both again on it. Sets $last to the
# screenshot.
screen() {
  local name="$1" pic="$2" previous="$3" timeout="${4:-$patience}" failed
  step=$((step + 1))
  last="$XH_ARTIFACTS/$library-$(printf %02d $step)-$name.png"
  rm -f "$last"
  "$python" "$helper" screen "$DISPLAY" "$wid" "$scale" "$last" "$pic" "$previous" "$timeout"
  failed=$?
  XH_FAILURES=$((XH_FAILURES + failed))
  [ -f "$last" ]
}

play_library() {
  local run="$XH_WORK/$library" audio="$XH_WORK/$library-audio.raw" pid
  local rate delay extra=()
  mkdir -p "$run"
  ln -s "$source_dir/media" "$run/media"
  # A table that every score reaches (scores run from -60 up), so the game ends in the
  # name entry.
  printf 'AAA -60\nBBB -60\nCCC -60\n' >"$run/scores.dat"
  if [ "$library" = compat ]; then
    extra=(LD_LIBRARY_PATH="$compat_dir" SDL12COMPAT_WINDOW_SCALING=3 SDL12COMPAT_SCALE_METHOD=nearest)
    # SDL 2 below sdl12-compat opens the disk writer at 44100 Hz, 128 frames (2.9 ms) a
    # buffer; a wait of 1 ms after each lets it run ahead of the clock.
    rate=44100 delay=1
  else
    # 128 frames are 5.8 ms at 22050 Hz.
    rate=22050 delay=2
  fi
  cd "$run" || return 1
  xh_launch "$library-game" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" \
    SDL_DISKAUDIODELAY=$delay "${extra[@]}" -- "$gallery"
  pid=$XH_PID
  cd - >/dev/null || return 1

  wid="$(xh_wait_window "$pid" 'Penga Shooting Gallery' 30)" || { XH_FAILURES=$((XH_FAILURES + 1)); return 1; }
  local size geometry
  read -r -a size <<<"$(xh_window_size "$wid")"
  scale=$((size[0] / 320))
  xh_log "$library: window $wid ${size[0]}x${size[1]}, scale $scale"
  xh_check test "$scale" -eq 3
  xh_check test "${size[1]}" -eq $((240 * scale))

  # The splash, then the title.
  screen title title_320.png - 30 || return 1
  local title="$last"
  xh_key "$wid" y
  screen instructions instructions_320.png "$title"
  xh_key "$wid" a
  screen title-again title_320.png "$last"
  xh_key "$wid" b
  screen high-scores instructions_320.png "$title"
  local table_before="$last"
  xh_check differs "$table_before" "$XH_ARTIFACTS/$library-02-instructions.png"
  xh_key "$wid" a
  screen title-again title_320.png "$last"

  # The game: the intro picture for half a second, then the room and the score line 0/60.
  xh_key "$wid" Return
  screen playfield room "$last" || return 1
  local playfield="$last"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xh_focus "$wid"
  mkdir -p "$XH_ARTIFACTS/$library-shots"
  xh_check "$python" "$helper" play "$DISPLAY" "$X" "$Y" "$scale" "$GALLERY_MEDIA" "$audio" "$rate" \
    "$XH_ARTIFACTS/$library-shots.log" "$XH_ARTIFACTS/$library-shots"
  local playing="$XH_ARTIFACTS/$library-shots/shot-50.png"
  # The score line changed while the game went on.
  # (The player keeps its frames at the game's own 320x240.)
  xh_check "$python" "$helper" differ "$XH_ARTIFACTS/$library-shots/shot-00.png" "$playing" 1 122 35 84 26
  xh_check "$python" "$helper" differ "$XH_ARTIFACTS/$library-shots/shot-10.png" "$playing" 1 122 35 84 26

  # Sixty shots end the game; every score reaches this table, so the name entry follows
  # (the result screen would not take Right).
  screen name-entry instructions_320.png "$playfield" || return 1
  xh_check differs "$last" "$table_before"
  local name_a="$last"
  # B!. : Right to B, X (BB); Left twice wraps past A to "!", X (B!!); Left to ".", X
  # enters the name. X is Space here: the X key would type the letter X.
  xh_key "$wid" Right
  screen name-B instructions_320.png "$last"
  xh_key "$wid" space
  screen name-BB instructions_320.png "$last"
  xh_key "$wid" Left
  screen name-BA instructions_320.png "$last"
  xh_key "$wid" Left
  screen name-B-exclamation instructions_320.png "$last"
  xh_key "$wid" space
  screen name-B-exclamation-twice instructions_320.png "$last"
  xh_key "$wid" Left
  screen name-B-exclamation-stop instructions_320.png "$last"
  xh_check differs "$last" "$name_a"
  xh_key "$wid" space
  screen table instructions_320.png "$last"
  # The new entry heads the table, the older ones moved down a row.
  xh_check differs "$last" "$table_before" 100 55 140 60

  local saved score
  saved="$(cat "$run/scores.dat")"
  score="$(awk 'NR == 1 && $1 == "B!." { print $2 }' "$run/scores.dat")"
  xh_log "scores.dat: $(tr '\n' '|' <"$run/scores.dat")"
  xh_check test -n "$score"
  xh_check test "$saved" = "$(printf 'B!. %s\nAAA -60\nBBB -60' "${score:-?}")"

  xh_key "$wid" a
  screen title-after-game title_320.png "$last"
  xh_key "$wid" Tab
  screen credits instructions_320.png "$last"
  xh_check differs "$last" "$table_before"
  xh_check differs "$last" "$XH_ARTIFACTS/$library-02-instructions.png"

  # The music alone, rendered while the credits stay: the same game left on its title, with
  # the disk writer unpaced, until its stream is longer than the played one.
  local quiet="$XH_WORK/$library-quiet" reference="$XH_WORK/$library-music.raw" wanted music
  mkdir -p "$quiet"
  ln -s "$source_dir/media" "$quiet/media"
  cd "$quiet" || return 1
  xh_launch "$library-music" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$reference" SDL_DISKAUDIODELAY=0 "${extra[@]}" -- "$gallery"
  music=$XH_PID
  cd - >/dev/null || return 1

  # The credits stay five seconds, then the game ends as the hand-off does, with status 0.
  if xh_wait_exit "$pid" 30; then
    xh_check test "$XH_STATUS" -eq 0
  else
    xh_check false "the game did not end after the credits"
  fi
  # Nothing on standard error but SDL's notice of the disk writer.
  xh_check test -z "$(grep -v -e 'disk writer audio driver' -e 'disk i/o audio driver' -e 'Writing to file' "$XH_ARTIFACTS/$library-game.stderr")"

  wanted=$(($(stat -c %s "$audio") + rate * 4))
  xh_check xh_wait_until 120 eval '[ "$(stat -c %s "$reference" 2>/dev/null || echo 0)" -ge "$wanted" ]'
  xh_stop "$music"

  local hits=$(((${score:-0} + 60) / 2))
  xh_log "$library: final score $score, so $hits hits and $((60 - hits)) misses"
  # Below sdl12-compat, SDL 2 resamples the mix in pieces that depend on timing, so its
  # stream may stray from the music alone; then nine shots in ten must each raise the level
  # above the music alone at the same place, somewhere between the key press and a little
  # after the score line showed the shot (however late a busy machine acted on the key).
  local mode=exact
  [ "$library" = compat ] && mode=loose
  "$python" "$helper" audio "$audio" "$reference" "$rate" "$XH_ARTIFACTS/$library-shots.log" "$mode" \
    | tee "$XH_ARTIFACTS/$library-audio.txt"
  local heard=${PIPESTATUS[0]}
  xh_check test "$heard" -eq 0
  if [ "$mode" = exact ] || ! grep -qx "hits heard: not told apart" "$XH_ARTIFACTS/$library-audio.txt"; then
    xh_check grep -qx "hits heard: $hits" "$XH_ARTIFACTS/$library-audio.txt"
  fi
  # Streams that failed stay with the artefacts for a listen.
  if [ "$heard" -ne 0 ]; then mv "$audio" "$reference" "$XH_ARTIFACTS/"; else rm -f "$audio" "$reference"; fi
}

# Under the sanitizers the game runs several times slower.
patience=15
for library in ${WHOLE_GAME_LIBRARIES:-classic compat}; do
  xh_log "=== $library"
  step=0
  play_library
done

if [ "$XH_FAILURES" -ne 0 ]; then
  xh_fail "$XH_FAILURES checks failed; screenshots in $XH_ARTIFACTS"
fi
echo "whole_game: all checks passed on classic SDL 1.2 and sdl12-compat; screenshots in $XH_ARTIFACTS"
