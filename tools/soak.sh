#!/usr/bin/env bash
# Soak: the game headless for many frames on random keys (seeded), through deaths and restarts,
# under AddressSanitizer and UndefinedBehaviorSanitizer; then the same keys in the plain build for
# the memory figures. Fails when:
#   - the sanitized run does not end with status 0 after every frame, or prints a sanitizer or leak
#     report or a failed check;
#   - the keys did not play a real game: no death followed by a restart, or no second wave reached,
#     seen in the states the sanitized run writes every 1800 frames (--state-every) over its first
#     30 000 frames;
#   - the plain build's peak memory after all frames is more than 1 MB above its peak after
#     10 000 frames (the game allocates only while starting up).
#
# Usage: tools/soak.sh [FRAMES [SEED]]      (defaults: 1000000 frames, seed 1)
# Environment: QUARNIX_SOAK_BUILD, the sanitized build (default: build-sanitize, as test.sh makes
# it); QUARNIX_BUILD, the plain build (default: build); QUARNIX_SOAK_DIR, where the key script,
# the logs and the states go (default: build-soak). Missing builds are configured and built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
frames="${1:-1000000}"
seed="${2:-1}"
sanitized="${QUARNIX_SOAK_BUILD:-$root/build-sanitize}"
plain="${QUARNIX_BUILD:-$root/build}"
work="${QUARNIX_SOAK_DIR:-$root/build-soak}"
jobs="$(nproc 2>/dev/null || echo 2)"
case "$frames$seed" in
  *[!0-9]*) echo "usage: tools/soak.sh [FRAMES [SEED]]" >&2; exit 2 ;;
esac
if [ "$frames" -lt 30000 ]; then
  echo "soak: at least 30000 frames, so that the checkpoints lie inside the run" >&2
  exit 2
fi

build() {   # build DIR [cmake options...]: the game program and its sounds
  local dir="$1"
  shift
  [ -f "$dir/CMakeCache.txt" ] || cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target quarnix >/dev/null
}
build "$sanitized" -DQUARNIX_SANITIZE=ON -DQUARNIX_BENCHMARKS=OFF
build "$plain"
mkdir -p "$work"

# The keys: random play through deaths and restarts (tools/randomkeys.awk), one frame later than
# the script makes them, so that its Enter taps (every 600 frames) come just after a checkpoint:
# a checkpoint then finds a dead player still dead.
keys="$work/soak-$seed.keys"
awk -v seed="$seed" -v frames="$frames" -f "$root/tools/randomkeys.awk" | sort -s -n -k1,1 |
  awk '{ $1 += 1; print }' >"$keys"
checkpoint_every=1800

run() {   # run BUILD FRAMES NAME [OPTIONS...]: the game in its build's program directory; status, log, state, peak KB
  local program="$1/Code/Projects/Quarnix"
  local name="$3"
  local status=0
  (cd "$program" && QUARNIX_ASSERT_ANSWER=ignore \
     ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}" \
     UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}" \
     /usr/bin/time -f '%M %e %U' -o "$work/$name.time" \
     ./quarnix --headless --seed "$seed" --frames "$2" --keys "$keys" --state "$work/$name.json" \
     "${@:4}" >"$work/$name.log" 2>&1) || status=$?
  echo "$status"
}

failed=0
fail() {
  echo "soak: $*" >&2
  failed=1
}

rm -f "$work"/sanitized.json.*
status="$(run "$sanitized" "$frames" sanitized --state-every "$checkpoint_every")"
[ "$status" = 0 ] || fail "the sanitized run ended with status $status (log: $work/sanitized.log)"
if grep -E -m 5 'ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error|Assertion failed' "$work/sanitized.log"; then
  fail "reports in the sanitized run (log: $work/sanitized.log)"
fi
grep -q "\"frame\": $frames," "$work/sanitized.json" 2>/dev/null || fail "the sanitized run did not reach frame $frames"

# The keys play a real game: a checkpoint just before an Enter tap finds the player dead, a later
# one alive again, and some checkpoint is past the first wave.
deaths=0
checkpoints=0
restarted=0
wave2=0
for checkpoint in $(seq "$checkpoint_every" "$checkpoint_every" 30000); do
  state="$work/sanitized.json.$checkpoint"
  [ -f "$state" ] || { fail "the sanitized run wrote no state at frame $checkpoint"; continue; }
  checkpoints=$((checkpoints + 1))
  if grep -q '"dead": true' "$state"; then
    deaths=$((deaths + 1))
  elif [ "$deaths" -gt 0 ]; then
    restarted=1
  fi
  grep -q '"waveNumber": 1,' "$state" || wave2=1
done
[ "$deaths" -gt 0 ] && [ "$restarted" = 1 ] || fail "no death and restart among the checkpoints (seed $seed)"
[ "$wave2" = 1 ] || fail "the first wave never ended among the checkpoints (seed $seed)"

[ "$(run "$plain" 10000 plain-10k)" = 0 ] || fail "the plain build failed at 10000 frames"
[ "$(run "$plain" "$frames" plain-all)" = 0 ] || fail "the plain build failed at $frames frames"
read -r peak_10k _ _ <"$work/plain-10k.time"
read -r peak_all seconds_all user_all <"$work/plain-all.time"
read -r peak_sanitized seconds_sanitized user_sanitized <"$work/sanitized.time"
[ $((peak_all - peak_10k)) -le 1024 ] || fail "memory grew: peak $peak_10k KB after 10000 frames, $peak_all KB after $frames"

echo "soak: seed $seed, $frames frames; deaths seen at $deaths of $checkpoints checkpoints"
echo "soak: sanitized run ${seconds_sanitized} s (${user_sanitized} s CPU), peak ${peak_sanitized} KB"
echo "soak: plain build peak ${peak_10k} KB after 10000 frames, ${peak_all} KB after $frames (${seconds_all} s, ${user_all} s CPU)"
echo "soak: final state: $(tr -d '\n' <"$work/sanitized.json" | cut -c 1-120)..."
[ "$failed" = 0 ] || exit 1
echo "== soak passed"
