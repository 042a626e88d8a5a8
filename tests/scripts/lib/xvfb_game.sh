# shellcheck shell=bash
# xvfb_game.sh: the game in an Xvfb window, for the scripts that play it with real keys
# (xvfb_keys.sh, xvfb_name_entry_ends.sh). Source it after xvfb_harness.sh, with xh_init
# done and Xvfb started; it needs $gallery and $source_dir, and sets $wid and $scale for
# the window that start_game opens on $library ("classic" or "compat").

title_name='Penga Shooting Gallery'
compat_dir="$(xh_compat_dir)" || xh_fail "sdl12-compat is needed (tools/setup.sh installs it)"
wid=""
scale=1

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
  if xh_wait_until "${2:-20}" showing "$1"; then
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

