#!/usr/bin/env bash
# samerun -- long headless runs whose screens, states and captured sound must not change by a byte:
# the check that a change for speed or memory left the game exactly as it was.
#
# Three key scripts of 30 000 frames each (random keys through deaths and restarts, two seeds; and a
# turning turret that fires every 8 frames and reaches later waves), each run with --audio-wav and
# without it, every run writing --screen and --state. "record" keeps the outputs in DIR; "compare"
# runs again and compares every file with the one kept in DIR, byte for byte.
#
# Usage: tools/samerun.sh record|compare DIR [FRAMES]
# Environment: QUARNIX_BUILD, the build directory (default: build in the repository).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUARNIX_BUILD:-$root/build}"
mode="${1:-}"
dir="${2:-}"
frames="${3:-30000}"
case "$mode" in
  record|compare) ;;
  *) echo "usage: tools/samerun.sh record|compare DIR [FRAMES]" >&2; exit 2 ;;
esac
[ -n "$dir" ] || { echo "usage: tools/samerun.sh record|compare DIR [FRAMES]" >&2; exit 2; }
game="$build/Code/Projects/Quarnix/quarnix"
[ -x "$game" ] || { echo "samerun: build the game first ($game)" >&2; exit 2; }
mkdir -p "$dir"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

random_keys() {   # random_keys SEED: random play through deaths and restarts
  awk -v seed="$1" -v frames="$frames" -f "$root/tools/randomkeys.awk" | sort -s -n -k1,1
}
# A turret: fires every 8 frames and turns a little every 40; it never restarts.
turret_keys() {
  awk -v frames="$frames" 'BEGIN {
    for (f = 2; f < frames; f += 8) printf "%d SPACE down\n%d SPACE up\n", f, f + 1
    for (f = 3; f < frames; f += 40) printf "%d E down\n%d E up\n", f, f + 6
  }' | sort -s -n -k1,1
}
random_keys 1 >"$work/random1.keys"
random_keys 2 >"$work/random2.keys"
turret_keys >"$work/turret.keys"

status=0
for script in random1 random2 turret; do
  for sound in wav none; do
    name="$script-$sound"
    extra=()
    [ "$sound" = wav ] && extra=(--audio-wav "$work/$name.wav")
    (cd "$(dirname "$game")" && "$game" --headless --seed 7 --frames "$frames" --keys "$work/$script.keys" \
       --screen "$work/$name.screen" --state "$work/$name.json" "${extra[@]}" >/dev/null)
    for file in "$work/$name".*; do
      base="$(basename "$file")"
      if [ "$mode" = record ]; then
        cp "$file" "$dir/$base"
      elif ! cmp -s "$file" "$dir/$base"; then
        echo "samerun: $base differs" >&2
        status=1
      fi
    done
  done
done
[ "$mode" = compare ] && [ "$status" = 0 ] && echo "samerun: every screen, state and WAV file is the same"
exit "$status"
