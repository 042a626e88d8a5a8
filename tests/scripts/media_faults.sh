#!/usr/bin/env bash
# Every picture and font in turn missing, cut to half its size, and replaced by junk of the
# same size: the game writes its message naming the picture (the fonts have their one
# message) and ends with a failure status, before the splash, with no sanitizer report.
#
# Usage: media_faults.sh <gallery binary> <source dir>
# LIST_PICTURES names the program that prints the game's list of pictures (the tests' build
# sets it).
set -u

gallery=$(readlink -f "$1")
src=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/gallery-media-faults-XXXXXX)
trap 'rm -rf "$work"' EXIT

font_message="An error occured while loading the font."
# The pictures start-up checks, as the game lists them, and the two fonts.
mapfile -t pictures < <("${LIST_PICTURES:?the program that lists the pictures}")
if [ ${#pictures[@]} -eq 0 ]; then
  echo "FAIL: no pictures listed by $LIST_PICTURES"
  exit 1
fi
files=("${pictures[@]}" media/Ftext.png media/Fscore.png)

# Junk of a given size from a fixed seed, so that every run meets the same bytes.
write_junk() {
  local size=$1 out=$2 hex="" byte
  RANDOM=$3
  for ((i = 0; i < size; i++)); do
    printf -v byte '\\x%02x' $((RANDOM & 255))
    hex+=$byte
  done
  printf '%b' "$hex" >"$out"
}

failures=0
runs=0
seed=1
for file in "${files[@]}"; do
  for fault in missing half junk; do
    seed=$((seed + 1))
    runs=$((runs + 1))
    run="$work/run"
    rm -rf "$run"
    mkdir -p "$run/media"
    for entry in "$src"/media/*; do ln -s "$entry" "$run/media/"; done
    rm "$run/$file"
    size=$(stat -c %s "$src/$file")
    case $fault in
      half) head -c $((size / 2)) "$src/$file" >"$run/$file" ;;
      junk) write_junk "$size" "$run/$file" "$seed" ;;
    esac

    start=$(date +%s%N)
    (cd "$run" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 "$gallery" >"$work/out" 2>"$work/err")
    status=$?
    elapsed=$((($(date +%s%N) - start) / 1000000))

    problems=()
    [ $status -eq 0 ] && problems+=("status 0")
    [ $status -eq 124 ] && problems+=("still running after 30 s")
    [ $status -ge 128 ] && problems+=("ended by signal $((status - 128))")
    case $file in
      media/F*)
        grep -qF "$font_message" "$work/err" || problems+=("no font message")
        grep -q "Unable to load" "$work/err" && problems+=("a picture reported as well") ;;
      *)
        grep -qF "Unable to load $file: " "$work/err" || problems+=("no message naming $file")
        [ "$(grep -c 'Unable to load' "$work/err")" -eq 1 ] || problems+=("other pictures reported too") ;;
    esac
    grep -qE "ERROR: AddressSanitizer|runtime error:|LeakSanitizer" "$work/err" && problems+=("sanitizer report")

    if [ ${#problems[@]} -eq 0 ]; then
      echo "ok   $file $fault: status $status in ${elapsed} ms"
    else
      failures=$((failures + 1))
      echo "FAIL $file $fault: status $status: ${problems[*]}"
      sed 's/^/     | /' "$work/err" | head -30
    fi
  done
done
echo "$runs runs, $failures failed"
[ $failures -eq 0 ]
