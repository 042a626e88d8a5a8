#!/usr/bin/env bash
# The game as `cmake --install` lays it out, in a temporary prefix, run in a real X window
# under Xvfb:
#   - the installed files: layout, icons at their sizes, no build-tree run path, and the
#     desktop entry and AppStream metainfo passing desktop-file-validate and appstreamcli;
#   - started in a folder that holds media/, the installed game plays from that folder and
#     saves scores.dat there, as the game always has;
#   - started anywhere else, it reads the table from $XDG_DATA_HOME/penga-gallery (shown on
#     the high-score screen exactly as the first run shows the same table) and saves there,
#     writing nothing in the prefix or the folder it was started in;
#   - started in a folder whose media/ is not the game's (photos), or in its own data folder,
#     it plays from the player's folder just the same, writing nothing where it started;
#   - when that folder cannot be made, it says so and still plays, in a temporary folder
#     that is gone once the game has ended.
# Screenshots stay in $TEST_ARTIFACTS/installed_game (default /tmp/gallery-test-artifacts).
#
# usage: installed_game.sh GALLERY_BINARY SOURCE_DIR   (the build folder is the binary's)
set -uo pipefail

gallery="$(realpath "${1:?usage: installed_game.sh GALLERY_BINARY SOURCE_DIR}")"
source_dir="$(realpath "${2:?usage: installed_game.sh GALLERY_BINARY SOURCE_DIR}")"
# shellcheck source=lib/xvfb_harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb_harness.sh"

xh_init installed_game
xh_require_tools || xh_fail "tools missing (tools/setup.sh installs them)"
for tool in desktop-file-validate appstreamcli readelf identify; do
  command -v "$tool" >/dev/null || xh_fail "$tool missing (tools/setup.sh installs it)"
done
unset SDL_VIDEODRIVER SDL_AUDIODRIVER WAYLAND_DISPLAY XDG_DATA_HOME

build="$(dirname "$gallery")"
while [ ! -f "$build/CMakeCache.txt" ] && [ "$build" != / ]; do build="$(dirname "$build")"; done
prefix="$XH_WORK/prefix"
cmake --install "$build" --prefix "$prefix" >"$XH_ARTIFACTS/install.log" || xh_fail "cmake --install failed"
game="$prefix/bin/penga-gallery"

# ---- The installed files ----------------------------------------------------------------
xh_check test -x "$game"
xh_check cmp -s "$source_dir/media/title_320.png" "$prefix/share/penga-gallery/media/title_320.png"
xh_check cmp -s "$source_dir/media/audio/pik.mod" "$prefix/share/penga-gallery/media/audio/pik.mod"
for doc in copyright README.md.gz changelog.gz; do xh_check test -s "$prefix/share/doc/penga-gallery/$doc"; done
xh_check test -s "$prefix/share/man/man6/penga-gallery.6.gz"
xh_check eval '! readelf -d "$game" | grep -q -e RPATH -e RUNPATH'
icon_sizes() {
  local size
  for size in 16 22 24 32 48 64 128 256; do
    [ "$(identify -format '%wx%h %[channels]' "$prefix/share/icons/hicolor/${size}x${size}/apps/penga-gallery.png")" = "${size}x${size} srgba" ] ||
      { xh_log "icon ${size}x${size} is not a ${size}x${size} picture with alpha"; return 1; }
  done
}
xh_check icon_sizes
desktop="$prefix/share/applications/studio.tinytop.PengaGallery.desktop"
metainfo="$prefix/share/metainfo/studio.tinytop.PengaGallery.metainfo.xml"
xh_check desktop-file-validate "$desktop"
xh_check appstreamcli validate --no-net "$metainfo"
xh_check grep -qx 'Exec=penga-gallery' "$desktop"
xh_check grep -qx 'Icon=penga-gallery' "$desktop"

# ---- The installed game -------------------------------------------------------------------
xh_start_xvfb 640x480x24 || xh_fail "could not start Xvfb"
# The high-score screen above the flickering interference patch, and the title over the same.
# The game scales its window by default: 2x on this 640x480 screen.
region=(0 0 320 190)
scale=2
xh_scale_picture "$source_dir/media/title_320.png" "$XH_WORK/ref-full.png" "$scale"
xh_crop "$XH_WORK/ref-full.png" "$XH_WORK/ref-title.png" "${region[@]}" "$scale"
# A table any game beats in its last entry, so that every game ends in a save.
table=$'ZED 42\nYAK 7\nXIS -99\n'
home="$XH_WORK/home"
mkdir -p "$home"

shoot() { xh_screenshot "$wid" "$XH_WORK/shot.png" && xh_crop "$XH_WORK/shot.png" "$1" "${region[@]}" "$scale"; }
showing_title() {
  shoot "$XH_WORK/now.png" || return 1
  # The texts written over the title picture cover a few per cent of it.
  [ "$(xh_diff_pixels "$XH_WORK/now.png" "$XH_WORK/ref-title.png" 4%)" -le $((320 * 190 * scale * scale * 15 / 100)) ]
}
not_title() { ! showing_title; }

# launch NAME FOLDER [VAR=VALUE...]: the installed game started in FOLDER; sets wid.
launch() {
  local name="$1" folder="$2"
  shift 2
  cd "$folder" || return 1
  xh_launch "$name" HOME="$home" SDL_AUDIODRIVER=dummy "$@" -- "$game"
  cd - >/dev/null || return 1
  wid="$(xh_wait_window "$XH_PID" 'Penga Shooting Gallery' 20)" || return 1
  xh_wait_until 15 showing_title
}

# high_scores SHOT: from the title, B and a screenshot of the high-score screen, then A.
high_scores() {
  xh_key "$wid" b || return 1
  xh_wait_until 20 not_title || return 1
  sleep 0.5
  shoot "$1" && cp "$1" "$XH_ARTIFACTS/$(basename "$1")" && xh_key "$wid" a && xh_wait_until 20 showing_title
}

# play_and_save FILE: a game of sixty shots from the title; the score enters the table, and
# three presses of X spell a name and save. Waits until FILE holds a table other than $table.
saved_new_table() { [ -s "$1" ] && [ "$(cat "$1")" != "${table%$'\n'}" ]; }
play_and_save() {
  local shots=()
  for _ in $(seq 60); do shots+=(x); done
  xh_key "$wid" Return && sleep 1.5 && xh_key "$wid" "${shots[@]}" || return 1
  sleep 1
  xh_key "$wid" x x x || return 1
  xh_wait_until 20 saved_new_table "$1" || return 1
  xh_log "saved: $(tr '\n' '|' <"$1")"
  # The two best entries stay, the game's own takes the last place.
  [ "$(head -n 2 "$1")" = $'ZED 42\nYAK 7' ] && [ "$(wc -l <"$1")" -eq 3 ]
}

end_game() {
  xh_close_window "$wid" && xh_wait_exit "$XH_PID" 10 && [ "$XH_STATUS" -eq 0 ]
}

# 1. In a folder that holds media/: plays and saves there, as the game always has.
here="$XH_WORK/here"
mkdir -p "$here"
ln -s "$source_dir/media" "$here/media"
printf '%s' "$table" >"$here/scores.dat"
if launch here "$here"; then
  xh_check high_scores "$XH_WORK/here-high-scores.png"
  xh_check play_and_save "$here/scores.dat"
  xh_check end_game
else
  xh_check false "the installed game did not reach the title in a folder with media/"
fi
xh_check test ! -e "$home/.local"

# 2. Anywhere else: the table in $XDG_DATA_HOME/penga-gallery, the start folder untouched.
elsewhere="$XH_WORK/elsewhere"
data="$XH_WORK/data"
mkdir -p "$elsewhere" "$data/penga-gallery"
printf '%s' "$table" >"$data/penga-gallery/scores.dat"
touch "$XH_WORK/before"
sleep 1
if launch elsewhere "$elsewhere" XDG_DATA_HOME="$data"; then
  xh_check high_scores "$XH_WORK/elsewhere-high-scores.png"
  xh_check test "$(xh_diff_pixels "$XH_WORK/here-high-scores.png" "$XH_WORK/elsewhere-high-scores.png")" -eq 0
  xh_check play_and_save "$data/penga-gallery/scores.dat"
  xh_check end_game
else
  xh_check false "the installed game did not reach the title when started elsewhere"
fi
xh_check test -z "$(ls -A "$elsewhere")"
xh_check test -z "$(find "$prefix" -newer "$XH_WORK/before")"
xh_check test "$(readlink "$data/penga-gallery/media")" = "$(realpath "$prefix/share/penga-gallery/media")"
xh_check test ! -e "$home/.local"
xh_check test ! -s "$XH_ARTIFACTS/elsewhere.stderr"

# 3. A folder with a media/ that is not the game's (a home folder's photos, Debian's /media):
#    played from the player's folder, the photos left alone.
photos="$XH_WORK/photos"
mkdir -p "$photos/media"
echo "not a picture of the game's" >"$photos/media/holiday.png"
if launch photos "$photos" XDG_DATA_HOME="$XH_WORK/photos-data"; then
  xh_check end_game
else
  xh_check false "the installed game did not reach the title in a folder with someone else's media/"
fi
xh_check test "$(find "$photos" | sort | tr '\n' ' ')" = "$photos $photos/media $photos/media/holiday.png "
xh_check test "$(readlink "$XH_WORK/photos-data/penga-gallery/media")" = "$(realpath "$prefix/share/penga-gallery/media")"

# 4. Its own data folder: the table is the player's, nothing is written in the data folder.
data_folder="$prefix/share/penga-gallery"
mkdir -p "$XH_WORK/from-data/penga-gallery"
printf '%s' "$table" >"$XH_WORK/from-data/penga-gallery/scores.dat"
touch "$XH_WORK/before-data"
sleep 1
if launch from-data "$data_folder" XDG_DATA_HOME="$XH_WORK/from-data"; then
  xh_check play_and_save "$XH_WORK/from-data/penga-gallery/scores.dat"
  xh_check end_game
else
  xh_check false "the installed game did not reach the title in its own data folder"
fi
xh_check test ! -e "$data_folder/scores.dat"
xh_check test -z "$(find "$prefix" -newer "$XH_WORK/before-data")"

# 5. A player's folder that cannot be made (XDG_DATA_HOME is a file): said, and played.
touch "$XH_WORK/not-a-folder"
if launch unusable "$elsewhere" XDG_DATA_HOME="$XH_WORK/not-a-folder" TMPDIR="$XH_WORK"; then
  xh_check end_game
else
  xh_check false "the installed game did not reach the title without a folder for its scores"
fi
xh_check grep -q "Cannot keep the high scores in $XH_WORK/not-a-folder/penga-gallery" "$XH_ARTIFACTS/unusable.stderr"
# The temporary folder it played in goes with the run.
xh_check test -z "$(find "$XH_WORK" -maxdepth 1 -name 'penga-gallery-*')"
xh_check test -z "$(ls -A "$elsewhere")"

if [ "$XH_FAILURES" -ne 0 ]; then
  xh_fail "$XH_FAILURES checks failed; screenshots in $XH_ARTIFACTS"
fi
echo "installed_game: all checks passed"
