#!/bin/bash
# Penga Shooting Gallery on a Linux handheld: starts the game from its port folder.
#
# It stands in a port manager's ports folder beside the folder penga/, or in penga/ itself;
# it also runs with no port manager at all. Where one is installed, its control file says
# where ports live, the screen's size and the built-in pad's mapping in SDL's format, which
# the game reads from SDL_GAMECONTROLLERCONFIG. The game plays in its own folder, where it
# keeps scores.dat and reads the player's controls.txt, with its own libraries first, full
# screen at the largest whole scale of the screen. Everything it says goes to penga.log
# beside this file.
here="$(cd "$(dirname "$0")" && pwd)"
if [ -x "$here/penga/penga" ]; then
  game_dir="$here/penga"
else
  game_dir="$here"
fi
exec >"$here/penga.log" 2>&1
echo "Penga Shooting Gallery @VERSION@, from $game_dir, $(date)"

# The port manager's control file: the first of the places port managers keep theirs.
control_folder=""
for folder in /opt/system/Tools/PortMaster /opt/tools/PortMaster \
  "${XDG_DATA_HOME:-$HOME/.local/share}/PortMaster" /roms/ports/PortMaster /roms2/ports/PortMaster; do
  if [ -f "$folder/control.txt" ]; then
    control_folder="$folder"
    break
  fi
done
if [ -n "$control_folder" ]; then
  echo "port manager: $control_folder/control.txt"
  # shellcheck disable=SC1091
  source "$control_folder/control.txt"
  if [ -n "${CFW_NAME:-}" ] && [ -f "$control_folder/mod_${CFW_NAME}.txt" ]; then
    # shellcheck disable=SC1090
    source "$control_folder/mod_${CFW_NAME}.txt"
  fi
  if declare -F get_controls >/dev/null; then get_controls; fi
else
  echo "no port manager found: the pad as SDL names it"
fi
if [ -n "${sdl_controllerconfig:-}" ]; then
  export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"
fi
# sdl12-compat's game-controller mode numbers the pad's buttons anew under the same name; the
# game reads the pad's own numbers, by its name and the mapping above.
unset SDL12COMPAT_USE_GAME_CONTROLLERS

# The C library: the game's libraries ask for glibc @GLIBC@.
needed="@GLIBC@"
have="$(getconf GNU_LIBC_VERSION 2>/dev/null | sed -n 's/^glibc //p')"
if [ -n "$have" ] && [ "$(printf '%s\n%s\n' "$needed" "$have" | sort -V | head -n 1)" != "$needed" ]; then
  echo "This device's C library is glibc $have, older than the $needed the game needs: it may not start."
fi

# Digits only: bash would evaluate anything else in the sum below as an expression.
if [[ "${DISPLAY_WIDTH:-}" =~ ^[0-9]{1,5}$ && "${DISPLAY_HEIGHT:-}" =~ ^[0-9]{1,5}$ ]]; then
  scale=$((DISPLAY_WIDTH / 320 < DISPLAY_HEIGHT / 240 ? DISPLAY_WIDTH / 320 : DISPLAY_HEIGHT / 240))
  echo "screen ${DISPLAY_WIDTH}x${DISPLAY_HEIGHT}: the picture ${scale}x, centred"
fi

cd "$game_dir" || exit 1
export LD_LIBRARY_PATH="$game_dir/libs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
./penga --fullscreen
status=$?
echo "the game ended with status $status"
if declare -F pm_finish >/dev/null; then pm_finish; fi
exit "$status"
