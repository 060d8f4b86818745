#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for SECONDS (default 30; as many at once as there are cores) from its seed corpus in
# Code/Fuzz/corpus/<target>.
# Any finding fails the run: a crash, a sanitizer or leak report, a broken expectation, an input
# that runs longer than 25 seconds or a process above 2 GB. Findings are saved under
# BUILD/findings/<target>/ (rerun one with BUILD/fuzz_<target> FILE); what each target learned is
# kept in BUILD/corpus/<target>/, so later runs start from there.
#
# Usage: tools/fuzz.sh [SECONDS [TARGET...]]
# Environment: QUARNIX_FUZZ_BUILD, the build directory (default: build-fuzz in the repository).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
shift || true
build="${QUARNIX_FUZZ_BUILD:-$root/build-fuzz}"
jobs="$(nproc 2>/dev/null || echo 2)"

case "$seconds" in
  ''|*[!0-9]*) echo "usage: tools/fuzz.sh [SECONDS [TARGET...]]" >&2; exit 2 ;;
esac
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (tools/setup.sh installs clang and libclang-rt-14-dev)" >&2
  exit 1
fi

echo "== fuzz every target for $seconds s (clang, libFuzzer, both sanitizers)"
cmake -S "$root/Code/Fuzz" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(grep -v '^$' "$build/fuzzers.txt")
fi
if ! cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}" >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log" >&2
  echo "fuzz: the targets did not build (whole log: $build/build.log)" >&2
  exit 1
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
# fuzz_one TARGET: one target for its time; its exit status and seconds go to
# BUILD/logs/TARGET.result.
fuzz_one() {
  local target="$1" work="$build/corpus/$1" findings="$build/findings/$1" log="$build/logs/$1.log"
  local began=$SECONDS status=0
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$root/Code/Fuzz/corpus/$target" \
    >"$log" 2>&1 || status=$?
  echo "$status $((SECONDS - began))" >"$build/logs/$target.result"
}

# Each target is one process on one core: as many run at once as there are cores, each for its
# own full time.
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

failed=()
printf '%-12s %8s %12s %8s  %s\n' target seconds inputs corpus result
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  read -r status took <"$build/logs/$target.result"
  result=passed
  if [ "$status" != 0 ]; then
    result="FOUND: see $log"
    failed+=("$target")
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  printf '%-12s %8d %12s %8d  %s\n' "$target" "$took" "${runs:-?}" \
    "$(find "$build/corpus/$target" -type f | wc -l)" "$result"
done

if [ ${#failed[@]} -gt 0 ]; then
  for target in "${failed[@]}"; do
    echo "== fuzz_$target found a fault:"
    grep -E 'ERROR|expectation failed|a check failed|SUMMARY|Test unit written' "$build/logs/$target.log" | head -n 20 || true
  done
  exit 1
fi
echo "== fuzzing found nothing"
