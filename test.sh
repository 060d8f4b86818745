#!/usr/bin/env bash
# Installs what is missing, builds, and tests. With no argument, the whole proof (what CI runs): the
# normal build and its tests by label; the Debian package built, installed and run
# (tools/package.sh); the game in real terminal windows with real key presses (tools/realkeys.sh);
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (a second build
# directory); fuzzing; a soak; the Windows program cross-built and tested under Wine
# (tools/windows.sh); and the browser build's tests when the project has one (tools/web.sh).
#
# Usage: ./test.sh [TIER]
#   quick      the build and the unit tests of every library and the game: no terminals, no Wine,
#              no sanitizers (the inner loop)
#   unit | program | terminal | device    the build and the tests of that CTest label (terminal
#              also plays the game in real terminals)
#   package | sanitize | fuzz [SECONDS] | soak | wine | browser    that stage alone
# Environment: QUARNIX_FUZZ_SECONDS, each fuzz target's time in the whole proof (default 30).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
# The labels whose cases mostly wait (for the program, a terminal or a device) run more at once.
waiting_jobs=$((jobs * 3))
tier="${1:-all}"
started=$SECONDS
stage_times=()

stage() {   # stage NAME COMMAND...: runs one stage and keeps its time for the summary
  local name="$1" began=$SECONDS
  shift
  echo "== $name"
  "$@"
  stage_times+=("$(printf '%-40s %4d s' "$name" $((SECONDS - began)))")
}

build_all() { "$root/tools/setup.sh" "$root/build"; }
build_quick() {
  "$root/tools/setup.sh" --configure "$root/build"
  "$root/tools/build.sh" "$root/build" quarnix UnitTests
}
# ctest_label BUILD LABEL: that label's tests in BUILD, side by side as the label allows.
ctest_label() {
  local parallel="$jobs"
  [ "$2" = unit ] || parallel="$waiting_jobs"
  local count
  count="$(ctest --test-dir "$1" -N -L "^$2\$" | sed -n 's/^Total Tests: //p')"
  if [ "${count:-0}" = 0 ]; then
    echo "(no $2 tests)"
    return 0
  fi
  ctest --test-dir "$1" --output-on-failure -j "$parallel" -L "^$2\$"
}
realterms() { "$root/tools/realkeys.sh" "$root/build/Code/Projects/Quarnix/quarnix"; }
sanitize() {
  "$root/tools/setup.sh" "$root/build-sanitize" -DQUARNIX_SANITIZE=ON -DQUARNIX_BENCHMARKS=OFF
  local label
  for label in unit program terminal device; do
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS="suppressions=$root/tools/lsan.supp" \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest_label "$root/build-sanitize" "$label"
  done
}
browser() {
  # The browser build and its tests come with tools/web.sh; until the project has one, nothing.
  if [ -x "$root/tools/web.sh" ]; then
    "$root/tools/web.sh" test
  else
    echo "(no browser build: tools/web.sh is not there)"
  fi
}

case "$tier" in
  all)
    stage "build" build_all
    for label in unit program terminal device; do
      stage "$label tests" ctest_label "$root/build" "$label"
    done
    stage "the Debian package" "$root/tools/package.sh"
    stage "real terminals" realterms
    stage "the suite under the sanitizers" sanitize
    stage "fuzzing" "$root/tools/fuzz.sh" "${QUARNIX_FUZZ_SECONDS:-30}"
    stage "soak" "$root/tools/soak.sh" 50000
    stage "Windows under Wine" "$root/tools/windows.sh"
    stage "browser" browser
    ;;
  quick)
    stage "build (the game and the unit tests)" build_quick
    stage "unit tests" ctest_label "$root/build" unit
    ;;
  unit|program|device)
    stage "build" build_all
    stage "$tier tests" ctest_label "$root/build" "$tier"
    ;;
  terminal)
    stage "build" build_all
    stage "terminal tests" ctest_label "$root/build" terminal
    stage "real terminals" realterms
    ;;
  package) stage "the Debian package" "$root/tools/package.sh" ;;
  sanitize) stage "the suite under the sanitizers" sanitize ;;
  fuzz) stage "fuzzing" "$root/tools/fuzz.sh" "${2:-${QUARNIX_FUZZ_SECONDS:-30}}" ;;
  soak) stage "soak" "$root/tools/soak.sh" 50000 ;;
  wine) stage "Windows under Wine" "$root/tools/windows.sh" ;;
  browser) stage "browser" browser ;;
  *)
    sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//' >&2
    exit 2
    ;;
esac

echo "== times"
printf '%s\n' "${stage_times[@]}"
total=$((SECONDS - started))
printf '%-40s %4d s (%d min %d s)\n' "$tier: all passed in" "$total" $((total / 60)) $((total % 60))
