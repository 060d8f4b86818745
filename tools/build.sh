#!/usr/bin/env bash
# build -- builds targets of a configured build directory and says one line per target done; on a
# failure it shows everything the compilers and the build tool said (the whole log is kept in
# BUILD_DIR/build.log).
# Usage: tools/build.sh BUILD_DIR TARGET...
set -euo pipefail
build="$1"
shift
jobs="$(nproc 2>/dev/null || echo 2)"
log="$build/build.log"
status=0
cmake --build "$build" -j "$jobs" --target "$@" >"$log" 2>&1 || status=$?
# Make's own progress lines ("[ 40%] Building CXX object ...") are left out; "Built target" stays.
sed -n 's/^\[ *[0-9]*%\] Built target /built /p' "$log"
if [ "$status" -ne 0 ]; then
  grep -v -E '^\[ *[0-9]+%\] ' "$log" >&2 || true
  echo "build: failed (the whole log: $log)" >&2
  exit "$status"
fi
