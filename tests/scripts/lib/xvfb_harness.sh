# shellcheck shell=bash
# xvfb_harness.sh: drive a real program in a real X window under a private Xvfb.
#
# A library for bash test scripts; source it, do not run it:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb_harness.sh"
#   xh_init keys                         # work folder, artefact folder, clean-up on exit
#   xh_require_tools || exit 1
#   xh_start_xvfb                        # a private X server on a free display; exports DISPLAY
#   xh_launch game SDL_AUDIODRIVER=dummy -- ./gallery
#   wid=$(xh_wait_window "$XH_PID" 'Penga Shooting Gallery' 20) || xh_fail "no window"
#   xh_key "$wid" y                      # focus the window, then real key presses (XTEST)
#   xh_check test "$XH_STATUS" -eq 0     # one check: logged and counted in XH_FAILURES
#   xh_screenshot "$wid" "$XH_ARTIFACTS/instructions.png"
#   xh_close_window "$wid"               # WM_DELETE_WINDOW, as a window manager sends it
#   xh_wait_exit "$XH_PID" 10 || xh_fail "still running"   # sets XH_STATUS
#
# There is no window manager: the program's window is mapped where it asks and keeps the
# input focus that xh_focus gives it. Every process started here (Xvfb and xh_launch's) is
# ended on exit, whatever way the script ends.
#
# Variables (set by xh_init unless given):
#   TEST_ARTIFACTS   parent folder of the artefacts (default /tmp/gallery-test-artifacts)
#   XH_ARTIFACTS     this script's artefact folder: screenshots and program output
#   XH_WORK          scratch folder, removed on exit
#   XH_KEY_DELAY     milliseconds between key events (default 80)
#   XH_DISPLAY_FIRST first display number tried (default 90)
#   XH_LEAK_CHECK    1 keeps LeakSanitizer on in the programs started (default 0: in a real
#                    window the X, D-Bus and graphics libraries, some loaded and unloaded
#                    again by SDL, leave blocks at exit that are theirs; sanitizer builds
#                    check the game's own leaks in their in-process tests)
#   DISPLAY, XH_XVFB_PID  set by xh_start_xvfb; XH_PID set by xh_launch
#
# Functions print their results on standard output, their complaints on standard error,
# and return non-zero on failure. Picture functions use ImageMagick (import, convert,
# compare); xh_close_window builds a small Xlib program with cc on first use.

XH_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
XH_PIDS=()
XH_XVFB_PID=""
XH_PID=""

# ImageMagick's own convert, not a stand-in of the same name earlier on PATH.
if [ -x /usr/bin/convert ]; then XH_CONVERT=/usr/bin/convert; else XH_CONVERT=convert; fi

# xh_log MESSAGE...: a line on standard error, marked as the harness's.
xh_log() { echo "[xvfb] $*" >&2; }

# xh_fail MESSAGE...: says why and ends the script with status 1 (the clean-up still runs).
xh_fail() {
  xh_log "FAIL: $*"
  exit 1
}

# xh_check COMMAND [ARGS...]: runs one check of the test: logs "ok: ..." or "FAILED: ..."
# and counts the failures in XH_FAILURES, so that a script goes on and reports them all.
XH_FAILURES=0
xh_check() {
  if "$@"; then
    xh_log "ok: $*"
  else
    xh_log "FAILED: $*"
    XH_FAILURES=$((XH_FAILURES + 1))
  fi
}

# xh_compat_dir: prints the folder that holds sdl12-compat's libSDL-1.2.so.0, the one ./play
# puts on LD_LIBRARY_PATH; fails when sdl12-compat is not installed.
xh_compat_dir() {
  local library
  for library in /usr/lib/*/sdl12-compat/libSDL-1.2.so.0; do
    if [ -e "$library" ]; then
      dirname "$library"
      return 0
    fi
  done
  xh_log "sdl12-compat (libsdl1.2-compat) is not installed"
  return 1
}

# xh_init [NAME]: makes the work folder and the artefact folder
# ($TEST_ARTIFACTS/NAME, default /tmp/gallery-test-artifacts/xvfb) and sets the clean-up
# trap on EXIT, INT and TERM. Call it first.
xh_init() {
  local name="${1:-xvfb}"
  XH_WORK="$(mktemp -d /tmp/xh-work-XXXXXX)"
  XH_ARTIFACTS="${XH_ARTIFACTS:-${TEST_ARTIFACTS:-/tmp/gallery-test-artifacts}/$name}"
  mkdir -p "$XH_ARTIFACTS"
  XH_KEY_DELAY="${XH_KEY_DELAY:-80}"
  trap xh_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  xh_log "artefacts in $XH_ARTIFACTS"
}

# xh_cleanup: ends every process started by xh_launch, then Xvfb, and removes the work
# folder. Runs on exit; safe to call more than once.
xh_cleanup() {
  local status=$?
  local pid
  for pid in "${XH_PIDS[@]}"; do xh_stop "$pid"; done
  XH_PIDS=()
  if [ -n "$XH_XVFB_PID" ]; then
    xh_stop "$XH_XVFB_PID"
    XH_XVFB_PID=""
  fi
  [ -n "${XH_WORK:-}" ] && rm -rf "$XH_WORK"
  return $status
}

# xh_stop PID: asks the process to end (TERM), then kills it after 3 s; waits for it.
xh_stop() {
  local pid="$1"
  xh_alive "$pid" || { wait "$pid" 2>/dev/null; return 0; }
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 30); do
    xh_alive "$pid" || break
    sleep 0.1
  done
  xh_alive "$pid" && kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

# xh_alive PID: true while the process runs (a finished child not yet waited for is not).
xh_alive() {
  local state
  state="$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# xh_require_tools: true when Xvfb, xdotool, ImageMagick and a C compiler with Xlib are
# there; otherwise names what is missing.
xh_require_tools() {
  local missing=() tool
  for tool in Xvfb xdotool import compare cc; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  [ -x "$XH_CONVERT" ] || command -v "$XH_CONVERT" >/dev/null 2>&1 || missing+=(convert)
  [ -f /usr/include/X11/Xlib.h ] || missing+=("Xlib headers (libx11-dev)")
  if [ ${#missing[@]} -gt 0 ]; then
    xh_log "missing: ${missing[*]}"
    return 1
  fi
}

# xh_start_xvfb [WxHxDEPTH]: starts Xvfb on the first free display from :$XH_DISPLAY_FIRST
# (default :90), 1280x1024x24 unless told, waits until it answers, exports DISPLAY. Keys
# held down do not repeat for the first 10 s, so a held key is one press however slowly
# the machine runs.
xh_start_xvfb() {
  local screen="${1:-1280x1024x24}" n
  for n in $(seq "${XH_DISPLAY_FIRST:-90}" 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset -ardelay 10000 -arinterval 10000 \
      >"$XH_ARTIFACTS/xvfb.log" 2>&1 &
    XH_XVFB_PID=$!
    for _ in $(seq 100); do
      xh_alive "$XH_XVFB_PID" || break
      if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        export DISPLAY=":$n"
        xh_log "Xvfb on $DISPLAY (pid $XH_XVFB_PID)"
        return 0
      fi
      sleep 0.1
    done
    # Taken by another server meanwhile, or too slow: try the next number.
    xh_stop "$XH_XVFB_PID"
    XH_XVFB_PID=""
  done
  xh_log "no free display for Xvfb"
  return 1
}

# xh_launch NAME [VAR=VALUE...] -- COMMAND [ARGS...]: starts the command in the background
# in the current folder with the variables added to its environment; its output goes to
# $XH_ARTIFACTS/NAME.stdout and NAME.stderr. Sets XH_PID. Ended on exit if still running.
xh_launch() {
  local name="$1"
  shift
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    vars+=("$1")
    shift
  done
  [ "${1:-}" = "--" ] && shift
  if [ "${XH_LEAK_CHECK:-0}" != 1 ]; then
    vars=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "${vars[@]}")
  fi
  env "${vars[@]}" "$@" >"$XH_ARTIFACTS/$name.stdout" 2>"$XH_ARTIFACTS/$name.stderr" &
  XH_PID=$!
  XH_PIDS+=("$XH_PID")
  xh_log "started $name (pid $XH_PID): ${vars[*]} $*"
}

# xh_wait_window PID NAME_PATTERN [TIMEOUT_S]: waits (default 20 s) for a visible window
# whose name matches the pattern; prints its id. Fails at once if the process ends.
xh_wait_window() {
  local pid="$1" pattern="$2" timeout="${3:-20}" wid deadline
  deadline=$((SECONDS + timeout))
  while [ $SECONDS -lt $deadline ]; do
    xh_alive "$pid" || { xh_log "pid $pid ended before showing a window"; return 1; }
    wid="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)"
    if [ -n "$wid" ]; then
      echo "$wid"
      return 0
    fi
    sleep 0.2
  done
  xh_log "no window named /$pattern/ within ${timeout} s"
  return 1
}

# xh_window_size WID: prints "WIDTH HEIGHT".
xh_window_size() {
  # shellcheck disable=SC2034  # all set by xdotool's --shell output
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")" || return 1
  echo "$WIDTH $HEIGHT"
}

# xh_focus WID: gives the window the input focus and waits until it has it.
xh_focus() {
  timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || {
    xh_log "could not focus window $1"
    return 1
  }
}

# xh_key WID KEYSYM...: focuses the window, then presses and releases each key in turn
# (X keysym names: y, Return, KP_8, Up, Escape...), $XH_KEY_DELAY ms apart.
xh_key() {
  local wid="$1"
  shift
  xh_focus "$wid" || return 1
  xdotool key --delay "$XH_KEY_DELAY" "$@"
}

# xh_key_down WID KEYSYM / xh_key_up WID KEYSYM: one half of a press, for keys held together.
xh_key_down() { xh_focus "$1" && xdotool keydown --delay "$XH_KEY_DELAY" "$2"; }
xh_key_up() { xh_focus "$1" && xdotool keyup --delay "$XH_KEY_DELAY" "$2"; }

# xh_screenshot WID FILE.png: the window's pixels as they are on the screen.
xh_screenshot() {
  import -silent -window "$1" "$2" 2>>"$XH_ARTIFACTS/imagemagick.log" || {
    xh_log "screenshot of window $1 failed"
    return 1
  }
}

# xh_crop IN OUT X Y W H [SCALE]: the rectangle, given in the program's own pixels and
# multiplied by SCALE (a window scaled up by the library), cut out of IN.
xh_crop() {
  local in="$1" out="$2" x="$3" y="$4" w="$5" h="$6" scale="${7:-1}"
  "$XH_CONVERT" "$in" -crop "$((w * scale))x$((h * scale))+$((x * scale))+$((y * scale))" +repage "$out"
}

# xh_scale_picture IN OUT SCALE: IN enlarged SCALE times with sharp pixels, as
# sdl12-compat's nearest scaling shows it.
xh_scale_picture() {
  "$XH_CONVERT" "$1" -sample "$(($3 * 100))%" "$2"
}

# xh_diff_pixels A B [FUZZ]: prints how many pixels differ between two same-sized pictures,
# colours within FUZZ (default 0%) counting as equal.
xh_diff_pixels() {
  local out
  out="$(compare -metric AE -fuzz "${3:-0%}" "$1" "$2" null: 2>&1)"
  case "$out" in
    *[!0-9.e+-]* | "") xh_log "compare $1 $2: $out"; return 1 ;;
  esac
  printf '%.0f\n' "$out"
}

# xh_wait_until TIMEOUT_S COMMAND [ARGS...]: runs the command every 0.2 s until it
# succeeds; fails after the timeout. A timeout bounds a wait for something that must come, not
# how fast it comes: the scripts give 20 s or more, as a game built with the sanitizers on a
# machine whose cores are busy with other work took over 5 s to save a typed name.
xh_wait_until() {
  local timeout="$1" deadline
  shift
  deadline=$((SECONDS + timeout))
  while [ $SECONDS -lt $deadline ]; do
    "$@" && return 0
    sleep 0.2
  done
  "$@"
}

# xh_close_window WID [KEY]: sends WM_DELETE_WINDOW to the window, as a window manager does
# when the player presses its close button; with KEY, that key's press and release just
# before, in the same flush, so that the game reads both in one pass.
xh_close_window() {
  local tool="$XH_WORK/x_close_window"
  if [ ! -x "$tool" ]; then
    cc -O1 -o "$tool" "$XH_LIB_DIR/x_close_window.c" -lX11 || {
      xh_log "could not build x_close_window"
      return 1
    }
  fi
  "$tool" "$@"
}

# xh_wait_exit PID [TIMEOUT_S]: waits (default 10 s) for a process started by xh_launch to
# end and sets XH_STATUS to its exit status (call it directly, not in $(...): only this
# shell can collect its child's status). Fails if it is still running after the timeout.
xh_wait_exit() {
  local pid="$1" timeout="${2:-10}" deadline
  deadline=$((SECONDS + timeout))
  XH_STATUS=""
  while xh_alive "$pid"; do
    if [ $SECONDS -ge $deadline ]; then
      xh_log "pid $pid still running after ${timeout} s"
      return 1
    fi
    sleep 0.1
  done
  wait "$pid"
  # shellcheck disable=SC2034  # the caller's result
  XH_STATUS=$?
}
