#!/usr/bin/env bash
# windows -- cross-builds the Windows program on Linux, runs its tests under Wine and packs it.
#
#   1. configures and builds build-windows/ with cmake/mingw-w64.cmake;
#   2. runs the cross-built unit tests (ctest, each test executable in one Wine process);
#   3. runs the game headless under Wine and on Linux on the same key scripts and seeds: the --state
#      files must agree (numbers within 1e-3), and the --screen files wherever the states do; a
#      recording made on Linux plays back under Wine to its recorded end;
#   4. runs quarnix.exe in an 80 x 25 tmux pane: the heads-up lines are read back, W typed into the
#      pane moves the player, Escape ends the game, and the pane takes a typed line afterwards; a
#      smaller pane shows the request for a larger window and, after the game, the reports made
#      while it ran; Ctrl+C ends the game (these checks run once more after a failure, which is
#      shown in full);
#   5. packs build-windows/quarnix-<version>-windows-x64.zip (quarnix.exe, the sounds, HOWTOPLAY.txt).
# The Linux program comes from build/ (built here when missing). Usage: tools/windows.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-windows"
linux="$root/build"
jobs="$(nproc 2>/dev/null || echo 2)"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$build/wine" WINEDEBUG=-all

echo "== Windows: build"
if [ -f "$build/CMakeCache.txt" ]; then
  cmake "$build" >/dev/null
else
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$jobs"
exe="$build/Code/Projects/Quarnix/quarnix.exe"
# The prefix is made once (about ten seconds) before anything is timed against it.
"$wine" cmd /c exit >/dev/null 2>&1 || true

echo "== Windows: unit tests under Wine"
ctest --test-dir "$build" -j "$jobs" --output-on-failure

echo "== Windows: the game under Wine against the Linux build"
if [ ! -x "$linux/Code/Projects/Quarnix/quarnix" ]; then
  cmake -S "$root" -B "$linux" -DQUARNIX_BENCHMARKS=OFF >/dev/null
  cmake --build "$linux" --target quarnix -j "$jobs"
fi
scratch="$(mktemp -d)"
tmux_socket="quarnix-windows-$$"
cleanup() {
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# Several waves: turning and firing for 30,000 frames, with a restart every 900 frames after a death.
awk 'BEGIN { print "1 Q down"
             for (f = 2; f < 30000; f += 6) {
               print f " SPACE down"; print f + 3 " SPACE up"
               if ((f - 2) % 900 == 0) { print f " ENTER down"; print f + 1 " ENTER up" } } }' \
  > "$scratch/waves.keys"
cp "$root/tools/windows/mixed.keys" "$scratch/mixed.keys"
identical=0
compared=0
for run in "waves 28 30000" "mixed 7 5000"; do
  set -- $run
  for side in linux windows; do
    mkdir -p "$scratch/$side"
    cp "$build"/Code/Projects/Quarnix/*.wav "$scratch/$side/"
  done
  args=(--headless --seed "$2" --frames "$3" --keys "$scratch/$1.keys")
  (cd "$scratch/linux" && "$linux/Code/Projects/Quarnix/quarnix" "${args[@]}" \
     --state "$1.state" --screen "$1.screen")
  (cd "$scratch/windows" && "$wine" "$exe" "${args[@]}" --state "$1.state" --screen "$1.screen")
  python3 "$root/tools/windows/comparestate.py" "$scratch/linux/$1.state" "$scratch/windows/$1.state"
  cmp "$scratch/linux/$1.screen" "$scratch/windows/$1.screen"
  compared=$((compared + 1))
  if cmp -s "$scratch/linux/$1.state" "$scratch/windows/$1.state"; then
    identical=$((identical + 1))
  fi
  grep -o '"waveNumber": [0-9]*' "$scratch/windows/$1.state" | sed "s/^/$1: /"
done
# A recording made on Windows plays back there to the same end state.
(cd "$scratch/windows" && "$wine" "$exe" --headless --seed 7 --frames 5000 --keys "$scratch/mixed.keys" \
   --record mixed.qrp --state recorded.state &&
 "$wine" "$exe" --headless --replay mixed.qrp --state replayed.state)
cmp "$scratch/windows/recorded.state" "$scratch/windows/replayed.state"
# A recording made on Linux plays under Wine to the end state it recorded (the program checks it and
# says so when a platform's float functions lead the game elsewhere).
(cd "$scratch/linux" && "$linux/Code/Projects/Quarnix/quarnix" --headless --seed 7 --frames 5000 \
   --keys "$scratch/mixed.keys" --record linux.qrp --state recorded.state)
cp "$scratch/linux/linux.qrp" "$scratch/windows/"
(cd "$scratch/windows" && "$wine" "$exe" --headless --replay linux.qrp --state linux-replayed.state)
cmp "$scratch/linux/recorded.state" "$scratch/windows/linux-replayed.state"
# --audio-wav is refused on Windows before anything starts, with the reason.
set +e
refusal="$(cd "$scratch/windows" && "$wine" "$exe" --headless --frames 1 --audio-wav mix.wav 2>&1)"
status=$?
set -e
[ "$status" -eq 2 ] && printf '%s' "$refusal" | grep -q "^quarnix: --audio-wav is not available on this platform" ||
  { echo "--audio-wav under Wine: status $status, said: $refusal" >&2; exit 1; }
echo "states agree within 1e-3 in $compared runs, byte for byte in $identical; screens identical"

echo "== Windows: the console in a tmux pane"
pane_log="$scratch/pane.log"
panes=0
start_pane() {   # start_pane COLUMNS ROWS "OPTIONS" "AFTER" [console]: quarnix.exe in a fresh pane, then
                 # AFTER; its standard error goes to the log, or with "console" to the pane
  # A tmux server just killed may still answer on its socket: each pane gets a socket never used
  # before. The last run's Wine server is let end first, so that each run starts one of its own.
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  panes=$((panes + 1))
  tmux_socket="quarnix-windows-$$-$panes"
  "$wineserver" -w
  : > "$pane_log"
  local errors="2>>'$pane_log'"
  [ "${5:-}" = console ] && errors=""
  tmux -L "$tmux_socket" -f /dev/null new-session -d -x "$1" -y "$2" -s game \
    "cd '$scratch/windows' && WINEDEBUG=-all,err+all '$wine' '$exe' $3 $errors; echo EXIT=\$?; $4"
}
wait_for() {   # wait_for TEXT: until the pane shows TEXT (20 s at most)
  for _ in $(seq 1 100); do
    if tmux -L "$tmux_socket" capture-pane -p -t game | grep -qF "$1"; then return 0; fi
    sleep 0.2
  done
  echo "the pane never showed '$1'; it shows:" >&2
  tmux -L "$tmux_socket" capture-pane -p -t game >&2
  echo "and the program's standard error (with Wine's errors) says:" >&2
  cat "$pane_log" >&2
  return 1
}
# Every step says when it fails: the checks run once more after a failure (Wine's console in a pane
# has been seen to end a run at its start without a word), and fail only when they fail twice.
console_checks() {
  start_pane 80 25 "--seed 5 --fps 60 --state live.state" "read -r Line; echo TYPED=\$Line; sleep 60"
  wait_for "Press Esc to end." || return 1
  wait_for "WASD/Arrow Keys: Move   Space: Fire" || return 1
  wait_for "Wave: 1" || return 1
  # Each typed letter is a down and an up in the console's input; every one moves the player on.
  for _ in $(seq 1 20); do
    tmux -L "$tmux_socket" send-keys -t game w
    sleep 0.05
  done
  tmux -L "$tmux_socket" send-keys -t game Escape
  wait_for "EXIT=0" || return 1
  tmux -L "$tmux_socket" send-keys -t game "still usable" Enter
  wait_for "TYPED=still usable" || return 1
  python3 - "$scratch/windows/live.state" <<'PYTHON' || return 1
import json, sys
player = json.load(open(sys.argv[1]))["player"]
assert player["location"][1] > 0.5, f"W did not move the player forward: {player}"
print(f"W moved the player to {player['location']}")
PYTHON
  # A report made while the game has the console is shown once it is given back: where no sound
  # device opens (the log above says so), that report follows the game's end in the pane.
  local no_device=0
  grep -q "no sound device could be opened" "$pane_log" && no_device=1
  start_pane 60 20 "--seed 5 --fps 60 --frames 300" "sleep 60" console
  wait_for "Please make this window larger." || return 1
  wait_for "EXIT=0" || return 1
  if [ "$no_device" = 1 ]; then
    wait_for "Audio: no sound device could be opened;" || return 1   # the pane's width cuts the rest
  fi
  # Ctrl+C reaches the console control handler, which gives the console back and ends the program
  # with the status Windows gives an interrupted program (0xC000013A, 58 in the low byte).
  start_pane 80 25 "--seed 5 --fps 60" "sleep 60"
  wait_for "Press Esc to end." || return 1
  tmux -L "$tmux_socket" send-keys -t game C-c
  wait_for "EXIT=58" || return 1
}
if ! console_checks; then
  echo "the console checks failed: once more" >&2
  console_checks
fi
tmux -L "$tmux_socket" kill-server 2>/dev/null || true
echo "console: heads-up lines read back, W moves, Escape ends, the pane is usable afterwards, a small"
echo "pane is asked to grow, reports made during the game follow it, Ctrl+C gives the console back"

echo "== Windows: package"
# The project's version, as the Debian package and --version give it.
version="$(sed -nE 's/^project\(Quarnix VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")"
package="quarnix-${version:-dev}-windows-x64"
rm -rf "$build/$package" "$build/$package.zip"
mkdir -p "$build/$package"
cp "$exe" "$build/$package/"
while read -r sound; do   # the sounds of the manifest, each of them
  cp "$build/Code/Projects/Quarnix/$sound" "$build/$package/" ||
    { echo "the package needs $sound of sounds.txt" >&2; exit 1; }
done < "$root/Code/Projects/Quarnix/sounds/sounds.txt"
sed 's/$/\r/' "$root/tools/windows/HOWTOPLAY.txt" > "$build/$package/HOWTOPLAY.txt"
(cd "$build" && zip -qr "$package.zip" "$package")
echo "packed $build/$package.zip"
