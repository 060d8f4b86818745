#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the Debian package built,
# installed and run (tools/package.sh), the game in real terminal windows with real key presses
# (tools/realkeys.sh), then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer (a second build directory), fuzzing, a soak, and the Windows program
# cross-built and tested under Wine (tools/windows.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

echo "== build and test"
"$root/tools/setup.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

echo "== the Debian package"
"$root/tools/package.sh"

echo "== real terminals"
"$root/tools/realkeys.sh" "$root/build/Code/Projects/Quarnix/quarnix"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
"$root/tools/setup.sh" "$root/build-sanitize" -DQUARNIX_SANITIZE=ON -DQUARNIX_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
"$root/tools/fuzz.sh" 30
"$root/tools/soak.sh" 50000
"$root/tools/windows.sh"
echo "== all tests passed"
