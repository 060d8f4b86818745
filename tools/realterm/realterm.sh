#!/usr/bin/env bash
# realterm -- a command in a real terminal window on a machine without a display: xterm, sakura
# (the VTE widget of GNOME Terminal) or kitty, each under an X server of its own (Xvfb), with keys
# pressed and released through XTEST as a keyboard does, and screenshots of the window.
#
#   realterm.sh start TERMINAL COLS ROWS -- COMMAND [ARGS...]   prints the session's ID
#       TERMINAL: xterm | sakura | kitty. Returns once COMMAND runs on a pty of COLS x ROWS, in the
#       caller's working directory, with the caller's HOME, PATH and LANG.
#   realterm.sh keys ID STEP...     steps: down KEY | up KEY | tap KEY | sleep MS, played in one
#                                   go (one xdotool call), e.g. keys ID down w sleep 500 up w
#   realterm.sh tap ID KEY          down, REALTERM_TAP_MS (default 50), up
#   realterm.sh shot ID FILE.png    the terminal's window
#   realterm.sh wait ID [SECONDS]   waits for COMMAND to end (default 20 s); prints its status
#   realterm.sh stop ID             stops everything the session started, by process id
# KEY: an X keysym name as xdotool takes it (w, space, Return, Escape, Up, Control_L, ...).
#
# Each session keeps its files in $REALTERM_STATE/ID (default: a folder of the user's under
# /tmp): the processes it started as "pid start-time" (so a stop never signals a reused pid),
# the display's number, the window, COMMAND's status and the logs. Every process starts as the
# leader of a session of its own; stop ends the terminal's session and COMMAND's, then the X server.
# The terminal starts in a clean environment with an empty HOME, so no user setting reaches it.
# Settings: REALTERM_FONT (DejaVu Sans Mono), REALTERM_FONT_SIZE (11), REALTERM_TIMEOUT (seconds
# for a start, 30), REALTERM_TAP_MS (50), REALTERM_KEEP=1 (stop keeps the session's files).
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
state_root="${REALTERM_STATE:-${TMPDIR:-/tmp}/realterm-$(id -u)}"
font="${REALTERM_FONT:-DejaVu Sans Mono}"
font_size="${REALTERM_FONT_SIZE:-11}"
start_timeout="${REALTERM_TIMEOUT:-30}"

die() { echo "realterm: $*" >&2; exit 1; }

# The start time of a process (field 22 of /proc/PID/stat), empty when there is none.
start_time() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  stat="${stat##*) }"
  set -- $stat
  echo "${20}"
}

# spawn NAME LOG COMMAND...: COMMAND as the leader of a new session; its pid and start time are
# written to $dir/NAME.pid.
spawn() {
  local name="$1" log="$2"
  shift 2
  setsid "$@" </dev/null >"$log" 2>&1 &
  local pid=$!
  echo "$pid $(start_time "$pid")" >"$dir/$name.pid"
}

# running NAME: the process recorded as NAME is still the one started (same start time) and
# has not ended.
running() {
  local pid started stat
  read -r pid started 2>/dev/null <"$dir/$1.pid" || return 1
  [ -n "$pid" ] && [ "$(start_time "$pid")" = "$started" ] || return 1
  stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || return 1
  stat="${stat##*) }"
  [ "${stat:0:1}" != Z ]
}

# stop_session NAME: SIGTERM to the session the process NAME leads, SIGKILL to what is left
# after 3 s. The session's id is its leader's pid, which the kernel does not reuse while the
# session has members; a leader gone and its pid reused (another start time) is left alone.
stop_session() {
  local pid started members signal
  read -r pid started 2>/dev/null <"$dir/$1.pid" || return 0
  [ -n "$pid" ] || return 0
  if [ -e "/proc/$pid" ] && [ "$(start_time "$pid")" != "$started" ]; then
    return 0
  fi
  for signal in TERM TERM TERM TERM TERM TERM KILL KILL; do
    members="$(ps -e -o pid=,sid= | awk -v sid="$pid" '$2 == sid { print $1 }')"
    [ -n "$members" ] || return 0
    # shellcheck disable=SC2086
    kill "-$signal" $members 2>/dev/null
    sleep 0.5
  done
}

load() {
  id="${1:-}"
  [ -n "$id" ] || die "no session ID given"
  dir="$state_root/$id"
  [ -f "$dir/display" ] || die "no session $id in $state_root"
  display="$(cat "$dir/display")"
  window="$(cat "$dir/window" 2>/dev/null || true)"
}

start_xvfb() {
  local width=$((cols * font_size + 200)) height=$((rows * font_size * 2 + 200)) number
  [ "$width" -ge 1024 ] || width=1024
  [ "$height" -ge 768 ] || height=768
  # -displayfd: the server picks a free display and writes its number once it takes connections.
  spawn xvfb "$dir/xvfb.log" Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp \
    -noreset 3>"$dir/display.fd"
  for _ in $(seq 1 $((start_timeout * 20))); do
    number="$(cat "$dir/display.fd" 2>/dev/null)"
    if [ -n "$number" ] && [ -S "/tmp/.X11-unix/X$number" ]; then
      echo ":$number" >"$dir/display"
      display=":$number"
      return 0
    fi
    running xvfb || { cat "$dir/xvfb.log" >&2; return 1; }
    sleep 0.05
  done
  echo "Xvfb did not start" >&2
  return 1
}

# terminal_words TERMINAL: the terminal's command line for COMMAND's wrapper, into words.
terminal_words() {
  local inside="$here/inside.sh"
  case "$1" in
    xterm)
      words=(xterm -name realterm -geometry "${cols}x${rows}+0+0" -fa "$font" -fs "$font_size"
             -bg black -fg grey85 -e "$inside" "$dir") ;;
    sakura)
      # -x takes one string, which sakura splits as a shell would.
      words=(sakura --class realterm --config-file "$dir/sakura.conf" -c "$cols" -r "$rows"
             -f "$font $font_size" -x "'$inside' '$dir'") ;;
    kitty)
      words=(kitty --config NONE --class realterm -o linux_display_server=x11
             -o remember_window_size=no -o "initial_window_width=${cols}c"
             -o "initial_window_height=${rows}c" -o "font_family=$font" -o "font_size=$font_size"
             -o enable_audio_bell=no -o update_check_interval=0 -o shell_integration=disabled
             -o cursor_blink_interval=0 -o confirm_os_window_close=0 "$inside" "$dir") ;;
  esac
}

cmd_start() {
  [ $# -ge 5 ] && [ "$4" = -- ] || die "usage: start TERMINAL COLS ROWS -- COMMAND [ARGS...]"
  local terminal="$1"
  cols="$2"
  rows="$3"
  shift 4
  case "$terminal" in
    xterm|sakura|kitty) ;;
    *) die "unknown terminal '$terminal' (xterm, sakura, kitty)" ;;
  esac
  case "$cols$rows" in *[!0-9]*) die "COLS and ROWS are numbers" ;; esac
  command -v "$terminal" >/dev/null || die "$terminal is not installed (tools/setup.sh installs it)"

  mkdir -p "$state_root"
  local n
  for n in $(seq 1 999); do
    id="$terminal-$n"
    dir="$state_root/$id"
    mkdir "$dir" 2>/dev/null && break
  done
  mkdir -p "$dir/home"
  printf '%s\0' "$@" >"$dir/argv"
  printf '%s\n' "$rows $cols" >"$dir/size"
  printf '%s\n' "$PWD" >"$dir/cwd"
  printf '%s\n' "${HOME:-/}" >"$dir/home.caller"

  if ! start_xvfb; then
    echo "realterm: no X server; logs in $dir" >&2
    exit 1
  fi
  local words
  terminal_words "$terminal"
  spawn terminal "$dir/terminal.log" env -i "PATH=$PATH" "HOME=$dir/home" "USER=${USER:-root}" \
    "LANG=C.UTF-8" "DISPLAY=$display" NO_AT_BRIDGE=1 GDK_BACKEND=x11 LIBGL_ALWAYS_SOFTWARE=1 \
    "XENVIRONMENT=$dir/home/.Xdefaults" "REALTERM_PASS_LANG=${LANG:-C.UTF-8}" "${words[@]}"

  # The window, then the command running on its pty.
  local wid=""
  for _ in $(seq 1 $((start_timeout * 20))); do
    # xterm names its window by -name (the class name), sakura and kitty by --class.
    wid="$(DISPLAY=$display xdotool search --onlyvisible --classname '^realterm$' 2>/dev/null |
           head -n 1)"
    [ -n "$wid" ] || wid="$(DISPLAY=$display xdotool search --onlyvisible --class '^realterm$' \
                             2>/dev/null | head -n 1)"
    [ -n "$wid" ] && [ -s "$dir/command.pid" ] && break
    if ! running terminal; then
      echo "realterm: $terminal ended at its start:" >&2
      tail -n 20 "$dir/terminal.log" >&2
      cmd_stop "$id" >/dev/null
      exit 1
    fi
    sleep 0.05
  done
  if [ -z "$wid" ] || [ ! -s "$dir/command.pid" ]; then
    cmd_stop "$id" >/dev/null
    die "$terminal did not start in ${start_timeout} s"
  fi
  echo "$wid" >"$dir/window"
  # No window manager: the window is given the focus, and the pointer rests inside it.
  DISPLAY=$display timeout 5 xdotool windowfocus --sync "$wid" mousemove --window "$wid" 5 5 \
    >/dev/null 2>&1
  echo "$id"
}

# keys ID STEP...: one xdotool call, so the sleeps between the steps time the presses.
cmd_keys() {
  load "${1:-}"
  shift
  [ $(($# % 2)) -eq 0 ] || die "steps come in pairs: down KEY, up KEY, tap KEY, sleep MS"
  running terminal || die "$id: the terminal is not running"
  local words=() tap
  tap="$(awk -v ms="${REALTERM_TAP_MS:-50}" 'BEGIN { print ms / 1000 }')"
  while [ $# -gt 0 ]; do
    case "$1" in
      down) words+=(keydown "$2") ;;
      up) words+=(keyup "$2") ;;
      tap) words+=(keydown "$2" sleep "$tap" keyup "$2") ;;
      sleep)
        case "$2" in ''|*[!0-9]*) die "sleep takes milliseconds" ;; esac
        words+=(sleep "$(awk -v ms="$2" 'BEGIN { print ms / 1000 }')") ;;
      *) die "unknown step '$1'" ;;
    esac
    shift 2
  done
  [ "$(DISPLAY=$display xdotool getwindowfocus 2>/dev/null)" = "$window" ] ||
    DISPLAY=$display timeout 5 xdotool windowfocus --sync "$window" >/dev/null 2>&1
  local said
  said="$(DISPLAY=$display xdotool "${words[@]}" 2>&1)" || die "xdotool: $said"
  # xdotool only warns about a key name it does not know, and goes on.
  case "$said" in *"No such key name"*) die "$said" ;; esac
}

cmd_shot() {
  load "${1:-}"
  local file="${2:-}"
  [ -n "$file" ] || die "usage: shot ID FILE.png"
  running terminal || die "$id: the terminal is not running"
  timeout 20 import -display "$display" -window "$window" "png:$file" 2>>"$dir/shot.log" ||
    die "$id: the screenshot failed (see $dir/shot.log)"
}

cmd_wait() {
  load "${1:-}"
  local seconds="${2:-20}"
  for _ in $(seq 1 $((seconds * 20))); do
    if [ -f "$dir/command.status" ]; then
      cat "$dir/command.status"
      return 0
    fi
    if ! running command; then
      # Ended: its status may still be on its way to the file.
      sleep 0.2
      [ -f "$dir/command.status" ] && continue
      echo killed
      return 1
    fi
    sleep 0.05
  done
  echo timeout
  return 1
}

cmd_stop() {
  load "${1:-}"
  stop_session terminal
  # The terminal hangs up its pty as it ends; whatever of COMMAND outlived that goes now.
  stop_session command
  stop_session xvfb
  if [ "${REALTERM_KEEP:-0}" = 1 ]; then
    echo "stopped $id (its files kept in $dir)"
  else
    rm -rf "$dir"
    echo "stopped $id"
  fi
}

case "${1:-}" in
  start|keys|shot|wait|stop)
    command="$1"
    shift
    "cmd_$command" "$@" ;;
  tap)
    [ $# -eq 3 ] || die "usage: tap ID KEY"
    cmd_keys "$2" tap "$3" ;;
  *)
    sed -n '2,/^set -u/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//' >&2
    exit 2 ;;
esac
