#!/usr/bin/env bash
# inside -- what the terminal runs on its pty: waits for the pty to take the asked size, records
# its own pid and start time (it leads the pty's session, so COMMAND is stopped through it), gives
# COMMAND the caller's HOME, LANG and working directory back, runs it and records its status.
# Usage (by realterm.sh only): inside.sh SESSION_DIR
dir="$1"
read -r rows cols <"$dir/size"
for _ in $(seq 1 100); do
  [ "$(stty size 2>/dev/null)" = "$rows $cols" ] && break
  sleep 0.02
done
stat="$(cat /proc/$$/stat)"
stat="${stat##*) }"
set -- $stat
echo "$$ ${20}" >"$dir/command.pid"
HOME="$(cat "$dir/home.caller")"
LANG="$REALTERM_PASS_LANG"
export HOME LANG
unset REALTERM_PASS_LANG XENVIRONMENT NO_AT_BRIDGE GDK_BACKEND LIBGL_ALWAYS_SOFTWARE
cd "$(cat "$dir/cwd")" || exit 1
# COMMAND and its arguments, NUL-separated: no shell parses them again.
mapfile -d '' -t argv <"$dir/argv"
"${argv[@]}"
status=$?
echo "$status" >"$dir/command.status"
exit "$status"
