#!/usr/bin/env bash
# The hostile media files, one table: every picture, font and sound in turn missing, cut to
# half its size, replaced by junk of the same size or by a FIFO; every picture and font
# edited to declare an enormous size; the sounds in the shapes that crash the libraries'
# decoders (a sample rate of 1, no channels, IMA-ADPCM with a block align of 0, a WAV saved
# as the module). What the game must do:
#   - a picture: its message naming the picture, a failure status, before the splash;
#   - a font: the font message, then one line naming the font, a failure status;
#   - a sound: the game plays on without it, with one line naming it (none when the file is
#     simply not there);
# never a hang, a crash or a sanitizer report.
#
# Usage: media_faults.sh <gallery binary> <source dir>
# LIST_PICTURES names the program that prints the game's list of pictures (the tests' build
# sets it).
set -u

gallery=$(readlink -f "$1")
src=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/gallery-media-faults-XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT

font_message="An error occured while loading the font."
# The pictures start-up checks, as the game lists them, and the two fonts.
mapfile -t pictures < <("${LIST_PICTURES:?the program that lists the pictures}")
if [ ${#pictures[@]} -eq 0 ]; then
  echo "FAIL: no pictures listed by $LIST_PICTURES"
  exit 1
fi
sounds=(media/audio/pik.mod media/audio/pop.wav media/audio/miss.wav)

# Junk of a given size from a fixed seed, so that every run meets the same bytes.
write_junk() {
  python3 -c 'import random, sys
random.seed(int(sys.argv[1]))
sys.stdout.buffer.write(bytes(random.getrandbits(8) for _ in range(int(sys.argv[2]))))' "$3" "$1" >"$2"
}

# Little-endian fields for the WAV headers.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

# write_wav OUT FORMAT CHANNELS RATE BITS BLOCK_ALIGN: a RIFF/WAVE file with a 20-byte format
# chunk (the IMA-ADPCM fields at its end) and 4000 bytes of sound data.
write_wav() {
  local out=$1 format=$2 channels=$3 rate=$4 bits=$5 align=$6 data=4000
  printf '%b' "RIFF$(le32 $((4 + 28 + 8 + data)))WAVEfmt $(le32 20)$(le16 "$format")$(le16 "$channels")$(le32 "$rate")$(le32 $((rate * align)))$(le16 "$align")$(le16 "$bits")$(le16 2)$(le16 505)data$(le32 $data)" >"$out"
  head -c $data /dev/zero >>"$out"
}

# write_bomb IN OUT: the PNG with its header edited to declare 16000x30000 pixels, its
# checksum right, so that only the declared size is wrong.
write_bomb() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
data = bytearray(open(sys.argv[1], 'rb').read())
data[16:24] = struct.pack('>II', 16000, 30000)
data[29:33] = struct.pack('>I', zlib.crc32(bytes(data[12:29])))
open(sys.argv[2], 'wb').write(data)
PY
}

failures=0
runs=0
seed=1
# run_case FILE FAULT: plants the fault in a fresh folder, runs the game, checks it.
run_case() {
  local file=$1 fault=$2
  seed=$((seed + 1))
  runs=$((runs + 1))
  local run="$work/run"
  rm -rf "$run"
  mkdir -p "$run/media/audio"
  for entry in "$src"/media/*.png; do ln -s "$entry" "$run/media/"; done
  for entry in "$src"/media/audio/*; do ln -s "$entry" "$run/media/audio/"; done
  rm "$run/$file"
  local size
  size=$(stat -c %s "$src/$file")
  case $fault in
    half) head -c $((size / 2)) "$src/$file" >"$run/$file" ;;
    junk) write_junk "$size" "$run/$file" "$seed" ;;
    fifo) mkfifo "$run/$file" ;;
    bomb) write_bomb "$src/$file" "$run/$file" ;;
    rate1) write_wav "$run/$file" 1 1 1 16 2 ;;
    channels0) write_wav "$run/$file" 1 0 22050 16 2 ;;
    adpcm_align0) write_wav "$run/$file" 17 1 22050 4 0 ;;
    wav_as_module) cp "$src/media/audio/pop.wav" "$run/$file" ;;
  esac

  local start elapsed status
  start=$(date +%s%N)
  # Emptied here, before the game starts: the wait below must not read the last case's lines.
  : >"$work/out"
  : >"$work/err"
  (cd "$run" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$gallery" >"$work/out" 2>"$work/err") &
  pid=$!
  # A sound's fault leaves the game running: it is stopped once its line is out (written
  # after the mixer had its turn, if it had one) and it still runs a moment later, or, for a
  # sound that is not there, once it has had time to load its sounds.
  local deadline=$((SECONDS + 30)) running=0 waited=0
  while kill -0 "$pid" 2>/dev/null; do
    if [[ $file == media/audio/* ]]; then
      if grep -q "^Playing without $file: " "$work/err" || { [ "$fault" = missing ] && [ $waited -ge 30 ]; }; then
        sleep 0.3
        kill -0 "$pid" 2>/dev/null && running=1
        break
      fi
    fi
    [ $SECONDS -ge $deadline ] && break
    sleep 0.05
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    [ $running -eq 1 ] || running=2
    kill -KILL "$pid"
  fi
  { wait "$pid"; } 2>/dev/null
  status=$?
  pid=""
  elapsed=$((($(date +%s%N) - start) / 1000000))

  local problems=()
  [ $running -eq 2 ] && problems+=("still running after 30 s")
  grep -qE "ERROR: AddressSanitizer|runtime error:|LeakSanitizer" "$work/err" && problems+=("sanitizer report")
  case $file in
    media/audio/*)
      [ $running -eq 1 ] || problems+=("ended (status $status) instead of playing on")
      if [ "$fault" = missing ]; then
        [ -s "$work/err" ] && problems+=("wrote about a file that is not there")
      else
        [ "$(grep -c "^Playing without $file: " "$work/err")" -eq 1 ] || problems+=("no line naming $file")
        [ "$(grep -vc "^Playing without $file: " "$work/err")" -eq 0 ] || problems+=("other lines too")
      fi ;;
    media/F*)
      [ $status -eq 0 ] && problems+=("status 0")
      [ $status -ge 128 ] && [ $running -eq 0 ] && problems+=("ended by signal $((status - 128))")
      grep -qF "$font_message" "$work/err" || problems+=("no font message")
      # libpng writes a line of its own for a damaged picture that it decodes.
      [ "$(grep -v '^libpng error: ' "$work/err" | head -n 1)" = "$font_message" ] ||
        problems+=("the font message is not first, on its own")
      [ "$(grep -c "^Unable to load $file: " "$work/err")" -eq 1 ] || problems+=("no line naming $file")
      [ "$(grep -c 'Unable to load' "$work/err")" -eq 1 ] || problems+=("other pictures reported too") ;;
    *)
      [ $status -eq 0 ] && problems+=("status 0")
      [ $status -ge 128 ] && [ $running -eq 0 ] && problems+=("ended by signal $((status - 128))")
      grep -qF "Unable to load $file: " "$work/err" || problems+=("no message naming $file")
      [ "$(grep -c 'Unable to load' "$work/err")" -eq 1 ] || problems+=("other pictures reported too") ;;
  esac
  [ "$fault" = bomb ] && ! grep -q "declares 16000x30000" "$work/err" && problems+=("the size is not named")
  [ "$fault" = fifo ] && ! grep -q "not a regular file" "$work/err" && problems+=("the FIFO is not named")

  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $file $fault: status $status in ${elapsed} ms"
  else
    failures=$((failures + 1))
    echo "FAIL $file $fault: status $status: ${problems[*]}"
    sed 's/^/     | /' "$work/err" | head -30
  fi
}

for file in "${pictures[@]}" media/Ftext.png media/Fscore.png; do
  for fault in missing half junk fifo bomb; do run_case "$file" "$fault"; done
done
for file in "${sounds[@]}"; do
  for fault in missing half junk fifo; do run_case "$file" "$fault"; done
done
for fault in rate1 channels0 adpcm_align0; do run_case media/audio/pop.wav "$fault"; done
run_case media/audio/pik.mod wav_as_module

echo "$runs runs, $failures failed"
[ $failures -eq 0 ]
