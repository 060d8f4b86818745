#!/bin/bash
# realkeys.sh -- plays the built game in real terminals (xterm, sakura and kitty, each under its own
# X display) with real key presses and releases, and checks from the game's final state what the
# keys did: a held key keeps going while another is pressed and released, a short tap turns the
# craft only a little, and two quick taps of Space fire two volleys. Prints "N passed, N failed"; exits 1 on a failure.
#
#   tools/realkeys.sh [GAME]      GAME: the quarnix program (default build/Code/Projects/Quarnix/quarnix)
#
# Drives the terminals with tools/realterm/realterm.sh (their packages are in tools/packages.txt).
# Screenshots and state files are kept in $REALKEYS_OUT (default /tmp/realkeys).
set -u
HERE=$(cd "$(dirname "$0")/.." && pwd)
GAME=$(readlink -f "${1:-$HERE/build/Code/Projects/Quarnix/quarnix}")
RT=$HERE/tools/realterm/realterm.sh
OUT=${REALKEYS_OUT:-/tmp/realkeys}
mkdir -p "$OUT"
PASSED=0
FAILED=0

[[ -x $GAME ]] || { echo "realkeys: no game at $GAME" >&2; exit 1; }

# run_case NAME TERMINAL ENVIRONMENT STEPS...: starts the game in TERMINAL with the environment
# (VAR=value words, or -), plays the realterm key steps, ends it with Escape, leaves its state in
# $OUT/NAME.json and a screenshot taken before the Escape in $OUT/NAME.png (unless TAKE_SHOT=0:
# a screenshot takes long enough for shots, which live 1.5 s, to run out).
run_case() {
  local name=$1 terminal=$2 environment=$3 id
  shift 3
  [[ $environment == - ]] && environment=
  rm -f "$OUT/$name.json"
  id=$(cd "$(dirname "$GAME")" && "$RT" start "$terminal" 80 25 -- env $environment "$GAME" --seed 7 --fps 60 \
    --state "$OUT/$name.json" 2>>"$OUT/realterm.log") || { echo "realkeys: $name: $terminal did not start" >&2; return 1; }
  sleep 1.5   # the terminal's answers, the first frames
  "$RT" keys "$id" "$@" >>"$OUT/realterm.log" 2>&1
  sleep 0.2
  [[ ${TAKE_SHOT:-1} == 1 ]] && "$RT" shot "$id" "$OUT/$name.png" >>"$OUT/realterm.log" 2>&1
  "$RT" tap "$id" Escape >>"$OUT/realterm.log" 2>&1
  "$RT" wait "$id" 10 >>"$OUT/realterm.log" 2>&1
  "$RT" stop "$id" >>"$OUT/realterm.log" 2>&1
  [[ -s $OUT/$name.json ]]
}

# check NAME PYTHON-EXPRESSION TEXT: the expression over the state s (location x, y; yaw; shots)
# must hold.
check() {
  local name=$1 expression=$2 text=$3 verdict
  verdict=$(python3 - "$OUT/$name.json" "$expression" <<'PY'
import json, math, sys
try:
    state = json.load(open(sys.argv[1]))
except Exception as error:
    print("FAIL no state (%s)" % error); sys.exit()
player = state["player"]
s = {"x": player["location"][0], "y": player["location"][1], "yaw": player["orientation"][2],
     "shots": sum(1 for shot in state["shots"] if shot.get("owner") == "player")}
s["distance"] = math.hypot(s["x"], s["y"])
ok = eval(sys.argv[2], {"math": math}, s)
print("%s distance %.2f yaw %.3f shots %d" % ("PASS" if ok else "FAIL", s["distance"], s["yaw"], s["shots"]))
PY
)
  echo "$name: $text: $verdict"
  if [[ $verdict == PASS* ]]; then PASSED=$((PASSED + 1)); else FAILED=$((FAILED + 1)); fi
}

# W held for a second, Q pressed and released in the middle: the craft flies the whole second
# (3.5 units at full speed; 3.0 leaves room for frame timing) and turns only while Q is down
# (2.5 rad/s for 0.3 s, about 0.75 rad; the key calls take some tens of milliseconds each).
HOLD_STEPS=(down w sleep 350 down q sleep 300 up q sleep 350 up w)
HOLD_CHECK='distance > 3.0 and 0.45 < yaw < 1.1'
run_case xterm-hold xterm - "${HOLD_STEPS[@]}" && true
check xterm-hold "$HOLD_CHECK" "xterm, X11 key state: W held through a Q press and release"
run_case sakura-hold sakura - "${HOLD_STEPS[@]}" && true
check sakura-hold "$HOLD_CHECK" "sakura (VTE), X11 key state: W held through a Q press and release"
run_case kitty-hold kitty - "${HOLD_STEPS[@]}" && true
check kitty-hold "$HOLD_CHECK" "kitty, keyboard protocol: W held through a Q press and release"

# A 40 ms tap of Q: at most 0.2 rad (0.1 rad at 2.5 rad/s, plus a frame or two).
REALTERM_TAP_MS=40 run_case xterm-tap xterm - tap q sleep 800 && true
check xterm-tap 'abs(yaw) <= 0.2 and yaw > 0' "xterm, X11 key state: a 40 ms tap of Q turns a little"

# Without the X11 key state, two Space taps 150 ms apart fire two volleys.
TAKE_SHOT=0 run_case xterm-legacy-taps xterm QUARNIX_KEYS=legacy tap space sleep 100 tap space sleep 100 && true
check xterm-legacy-taps 'shots == 2' "xterm, QUARNIX_KEYS=legacy: two Space taps 150 ms apart fire twice"

echo "realkeys: screenshots and states in $OUT"
echo "$PASSED passed, $FAILED failed"
[[ $FAILED == 0 ]]
