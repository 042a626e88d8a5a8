#!/usr/bin/env bash
# The Debian package, as a player would get it: built by tools/make-deb.sh, checked by
# lintian (no error, no warning), unpacked with dpkg-deb -x (nothing is installed on this
# machine), and the unpacked game run in Xvfb from another folder until it shows its title
# and keeps its player's folder beside the other test folders; started from / (whose /media
# is not the game's) and from its own data folder, it plays all the same and writes nothing
# there. Run by ./run-tests.
#
# usage: tests/package/deb_package.sh [BUILD_FOLDER]   (default build-deb)
set -uo pipefail
cd "$(dirname "$0")/../.."
source_dir="$PWD"
# shellcheck source=../scripts/lib/xvfb_harness.sh
source tests/scripts/lib/xvfb_harness.sh

xh_init deb_package
xh_require_tools || xh_fail "tools missing (tools/setup.sh installs them)"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER WAYLAND_DISPLAY XDG_DATA_HOME

deb="$(tools/make-deb.sh "${1:-build-deb}" 2>"$XH_ARTIFACTS/make-deb.log" | tail -n 1)"
[ -f "$deb" ] || xh_fail "no package made: $(tail -n 5 "$XH_ARTIFACTS/make-deb.log")"
xh_log "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Package Version Section Depends >&2

# lintian's own notes on running as root go to standard error; its findings to standard out.
lintian --fail-on error,warning --display-info "$deb" >"$XH_ARTIFACTS/lintian.txt" 2>"$XH_ARTIFACTS/lintian.log"
status=$?
sed 's/^/[lintian] /' "$XH_ARTIFACTS/lintian.txt" >&2
xh_check test "$status" -eq 0

root="$XH_WORK/unpacked"
dpkg-deb -x "$deb" "$root" || xh_fail "dpkg-deb -x failed"
game="$root/usr/games/penga-gallery"
xh_check test -x "$game"
xh_check test -d "$root/usr/share/games/penga-gallery/media"
xh_check test -s "$root/usr/share/doc/penga-gallery/copyright"

xh_start_xvfb 640x480x24 || xh_fail "could not start Xvfb"
# The title's top at the window's scale (the game scales its window: 2x on this 640x480 screen).
scale=1
showing_title() {
  xh_screenshot "$wid" "$XH_WORK/shot.png" &&
    xh_crop "$XH_WORK/shot.png" "$XH_WORK/now.png" 0 0 320 190 "$scale" &&
    [ "$(xh_diff_pixels "$XH_WORK/now.png" "$XH_WORK/ref-title.png" 4%)" -le $((320 * 190 * scale * scale * 15 / 100)) ]
}
mkdir -p "$XH_WORK/elsewhere" "$XH_WORK/home"
cd "$XH_WORK/elsewhere" || exit 1
xh_launch unpacked HOME="$XH_WORK/home" XDG_DATA_HOME="$XH_WORK/data" SDL_AUDIODRIVER=dummy -- "$game"
cd "$source_dir" || exit 1
if wid="$(xh_wait_window "$XH_PID" 'Penga Shooting Gallery' 20)"; then
  read -r -a size <<<"$(xh_window_size "$wid")"
  scale=$((size[0] / 320))
  xh_check test "${size[0]}x${size[1]}" = 640x480
  xh_scale_picture "$source_dir/media/title_320.png" "$XH_WORK/ref-full.png" "$scale"
  xh_crop "$XH_WORK/ref-full.png" "$XH_WORK/ref-title.png" 0 0 320 190 "$scale"
  xh_check xh_wait_until 15 showing_title
  xh_screenshot "$wid" "$XH_ARTIFACTS/title.png"
  xh_check xh_close_window "$wid"
  xh_check xh_wait_exit "$XH_PID" 10
  xh_check test "$XH_STATUS" -eq 0
else
  xh_check false "the unpacked game showed no window"
fi
xh_check cmp -s <(printf '\n App started \n') "$XH_ARTIFACTS/unpacked.stdout"

# From / and from the data folder, as a launcher or a player in a terminal may start it.
data_folder="$root/usr/share/games/penga-gallery"
for start in / "$data_folder"; do
  name=from-data
  [ "$start" = / ] && name=from-root
  cd "$start" || exit 1
  xh_launch "$name" HOME="$XH_WORK/home" XDG_DATA_HOME="$XH_WORK/data" SDL_AUDIODRIVER=dummy -- "$game"
  cd "$source_dir" || exit 1
  if wid="$(xh_wait_window "$XH_PID" 'Penga Shooting Gallery' 20)" && xh_wait_until 15 showing_title; then
    xh_check xh_close_window "$wid"
    xh_check xh_wait_exit "$XH_PID" 10
    xh_check test "$XH_STATUS" -eq 0
  else
    xh_check false "the unpacked game did not reach its title when started in $start"
  fi
done
xh_check test "$(ls -A "$data_folder")" = media
xh_check test ! -e /scores.dat
xh_check test "$(readlink "$XH_WORK/data/penga-gallery/media")" = "$(realpath "$root/usr/share/games/penga-gallery/media")"
xh_check test -z "$(ls -A "$XH_WORK/elsewhere")"

if [ "$XH_FAILURES" -ne 0 ]; then
  xh_fail "$XH_FAILURES checks failed; see $XH_ARTIFACTS"
fi
echo "deb_package: all checks passed"
