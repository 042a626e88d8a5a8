#!/usr/bin/env bash
# The port folder's launcher under a stand-in port manager of our own, on this machine:
#   tests/handheld/launcher_test.sh PORT_FOLDER SYSROOT CPU
#
# A scratch card holds roms/ports/ with the launcher beside a copy of the port folder, and a
# port manager's control folder in $XDG_DATA_HOME/PortMaster whose control.txt sets the
# screen's size, a pad mapping for the built-in pad and the hooks launchers call. The game
# there is a stand-in that starts the real aarch64 game under qemu-aarch64 (binfmt_misc is
# not registered here), with Debian's arm64 libraries as the device's system and SDL's dummy
# drivers. Checked: the title reached over the port's own sdl12-compat, the game standing in
# the port folder with scores.dat read there, full screen, the pad mapping and the log beside
# the launcher; then, with the game stood in for by one that ends at once, the scale for
# three screens, the line about an older C library, and a launcher with no port manager.
set -euo pipefail
port="$(cd "$1" && pwd)"
sysroot="$(cd "$2" && pwd)"
cpu="$3"
launcher_name="Penga Shooting Gallery.sh"
say() { echo "[launcher-test] $*"; }

scratch="$(mktemp -d /tmp/penga-handheld-XXXXXX)"
game_pid=""
finish() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT

ports="$scratch/roms/ports"
mkdir -p "$ports" "$scratch/home" "$scratch/xdg/PortMaster" "$scratch/bin"
cp -r "$port" "$ports/penga"
mv "$ports/penga/$launcher_name" "$ports/$launcher_name"
mv "$ports/penga/penga" "$ports/penga/penga.aarch64"
# The game as the launcher starts it: its arguments and process noted, then the real one
# under qemu (or, once the scratch card says so, nothing).
cat >"$ports/penga/penga" <<WRAPPER
#!/bin/bash
echo "\$*" >"$scratch/arguments"
[ -f "$scratch/end-at-once" ] && exit 0
echo \$\$ >"$scratch/game.pid"
exec qemu-aarch64 -cpu "$cpu" -L "$sysroot" -d strace -D "$scratch/syscalls.log" \
  "\$(dirname "\$0")/penga.aarch64" "\$@"
WRAPPER
chmod +x "$ports/penga/penga"

mapping="19000000010000000100000000010000,retrogame_joypad,a:b1,b:b0,x:b2,y:b3,back:b6,start:b7,platform:Linux,"
cat >"$scratch/xdg/PortMaster/control.txt" <<CONTROL
# A stand-in port manager's control file: what launchers read from one.
directory="roms"
DEVICE_ARCH="aarch64"
CFW_NAME="standin"
DISPLAY_WIDTH=640
DISPLAY_HEIGHT=480
ESUDO=""
get_controls() {
  sdl_controllerconfig="$mapping"
}
pm_finish() {
  echo "pm_finish ran" >"$scratch/pm_finish"
}
CONTROL

run_launcher() {
  env -i PATH="$scratch/bin:$PATH" HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bash "$1"
}

failures=0
check() {
  if eval "$2"; then say "ok: $1"; else say "FAILED: $1"; failures=$((failures + 1)); fi
}

# ---- The game to its title -----------------------------------------------------------------
run_launcher "$ports/$launcher_name" &
launcher_pid=$!
# The title's calls on its file: the start-up check stats and opens it; the title, shown once
# the splash's 2.5 s are over, takes what the check decoded after a stat finds the file
# unchanged. Counted by name, as two calls may share a line of the log.
title_calls() {
  grep -o '"media/title_320.png"' "$scratch/syscalls.log" 2>/dev/null | wc -l
}
for _ in $(seq 900); do
  [ "$(title_calls)" -ge 3 ] && break
  kill -0 "$launcher_pid" 2>/dev/null || break
  sleep 0.1
done
game_pid="$(cat "$scratch/game.pid" 2>/dev/null || true)"
game_cwd="$(readlink "/proc/$game_pid/cwd" 2>/dev/null || true)"
game_env="$(tr '\0' '\n' <"/proc/$game_pid/environ" 2>/dev/null || true)"
check "the title reached (its file looked at again after the splash)" '[ "$(title_calls)" -ge 3 ]'
check "the game stands in the port folder" '[ "$game_cwd" = "$ports/penga" ]'
check "scores.dat read in the port folder" 'grep -q "open[a-z]*(AT_FDCWD,\"scores.dat\"" "$scratch/syscalls.log"'
check "controls.txt looked for in the port folder" 'grep -q "open[a-z]*(AT_FDCWD,\"controls.txt\"" "$scratch/syscalls.log"'
check "SDL 1.2 from the port's libs (sdl12-compat)" \
  'grep -q "open[a-z]*(.*\"$ports/penga/libs/libSDL-1.2.so.0\".*) = [0-9]" "$scratch/syscalls.log"'
check "SDL 2 from the system" 'grep -q "open[a-z]*(.*libSDL2-2.0.so.0\".*) = [0-9]" "$scratch/syscalls.log"'
check "the port manager's pad mapping handed to the game" \
  'grep -qxF "SDL_GAMECONTROLLERCONFIG=$mapping" <<<"$game_env"'
check "started full screen" '[ "$(cat "$scratch/arguments")" = "--fullscreen" ]'
# A close request, as the device's menu key would make through the port manager.
kill -TERM "$game_pid" 2>/dev/null || true
wait "$launcher_pid" || true
game_pid=""
log="$ports/penga.log"
check "the log beside the launcher" '[ -s "$log" ]'
check "the log names the control file" 'grep -qF "port manager: $scratch/xdg/PortMaster/control.txt" "$log"'
check "the game ended, and the port manager's hook ran" \
  'grep -q "the game ended with status 0" "$log" && [ -f "$scratch/pm_finish" ]'

# ---- The launcher's own choices, the game ending at once ---------------------------------------
touch "$scratch/end-at-once"
for screen in 640x480:2 720x720:2 1280x720:3; do
  size="${screen%:*}"
  sed -i -e "s/^DISPLAY_WIDTH=.*/DISPLAY_WIDTH=${size%x*}/" -e "s/^DISPLAY_HEIGHT=.*/DISPLAY_HEIGHT=${size#*x}/" \
    "$scratch/xdg/PortMaster/control.txt"
  run_launcher "$ports/$launcher_name"
  check "on a ${size} screen, ${screen#*:}x" 'grep -q "screen $size: the picture ${screen#*:}x" "$log"'
done
# A size that is no number is left alone: bash would run what an expression holds.
sed -i -e "s|^DISPLAY_WIDTH=.*|DISPLAY_WIDTH='x[\$(touch $scratch/ran)]'|" "$scratch/xdg/PortMaster/control.txt"
run_launcher "$ports/$launcher_name"
check "a screen width that is no number runs nothing" '[ ! -e "$scratch/ran" ] && ! grep -q "^screen " "$log"'
sed -i -e "s|^DISPLAY_WIDTH=.*|DISPLAY_WIDTH=1280|" "$scratch/xdg/PortMaster/control.txt"
check "no line about the C library on this one" '! grep -q "C library" "$log"'
printf '#!/bin/sh\necho "glibc 2.17"\n' >"$scratch/bin/getconf"
chmod +x "$scratch/bin/getconf"
run_launcher "$ports/$launcher_name"
check "one line when the device's C library is older" '[ "$(grep -c "glibc 2.17, older than" "$log")" -eq 1 ]'
rm "$scratch/bin/getconf"
# With no port manager, from inside the port folder.
rm -rf "$scratch/xdg/PortMaster"
cp "$ports/$launcher_name" "$ports/penga/$launcher_name"
run_launcher "$ports/penga/$launcher_name"
check "without a port manager, from inside the folder" \
  'grep -q "no port manager found" "$ports/penga/penga.log" && grep -qF "from $ports/penga," "$ports/penga/penga.log"'

if [ "$failures" -ne 0 ]; then
  say "the log: $(cat "$log" 2>/dev/null | head -c 2000)"
  exit 1
fi
say "the launcher passed"
