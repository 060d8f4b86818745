#!/usr/bin/env bash
# The performance record in one run: builds the benchmark programs of the game, the terminal
# back-end and the audio system, runs them one after another on this machine, and prints the
# figures side by side with the ratios that matter:
#   - a whole frame of the busy late wave (every ship and boss, twenty shots, five explosions), in
#     ns per frame, against the draw pass of the same scene alone;
#   - engine allocations per frame;
#   - bytes and CPU time per present against ncurses drawing the same frame stream on a pty;
#   - 30 000 frames of scripted play with the headless audio system, against the same play with an
#     audio system that does nothing;
#   - time from process start to the first frame on a terminal, without and with a sound device,
#     and peak memory;
#   - the audio system's tick with 32 playing instances and a cached play.
# Each figure that has a target prints it beside the figure, with "ok" or "MISSED".
# The raw results (Google Benchmark JSON) stay in BUILD/bench/. Times are CPU times per iteration
# unless named wall; the machine is shared, so ratios from one run mean more than the absolute times.
#
# Usage: tools/bench.sh
# Environment: QUARNIX_BUILD, the build directory (default: build in the repository).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUARNIX_BUILD:-$root/build}"
out="$build/bench"
jobs="$(nproc 2>/dev/null || echo 2)"

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target quarnix QuarnixBenchmarks PlatformBenchmarks AudioBenchmarks >/dev/null
mkdir -p "$out"

run() {   # run NAME PROGRAM: the benchmark program's results as JSON in $out/NAME.json
  echo "bench: running $1" >&2
  (cd "$(dirname "$2")" && "$2" --benchmark_format=json --benchmark_out="$out/$1.json" \
     --benchmark_out_format=json >/dev/null 2>"$out/$1.log") || { cat "$out/$1.log" >&2; exit 1; }
}
run game "$build/Code/Projects/Quarnix/QuarnixBenchmarks"
run terminal "$build/Code/Libraries/Platform/PlatformBenchmarks"
run audio "$build/Code/Libraries/Audio/AudioBenchmarks"

# Every benchmark's fields as lines "NAME FIELD VALUE", times converted to nanoseconds.
awk '
  /"name":/       { gsub(/[",]/, "", $2); name = $2; unit = 1 }
  /"time_unit":/  { gsub(/[",]/, "", $2); unit = ($2 == "us") ? 1e3 : ($2 == "ms") ? 1e6 : ($2 == "s") ? 1e9 : 1
                    print name, "real_ns", real * unit; print name, "cpu_ns", cpu * unit }
  /"real_time":/  { gsub(/,/, "", $2); real = $2 }
  /"cpu_time":/   { gsub(/,/, "", $2); cpu = $2 }
  /"(allocations_per_frame|frames_per_second|bytes_per_frame|peak_kb|instances|error_message)":/ {
                    key = $1; gsub(/[":]/, "", key); value = $2; gsub(/[",]/, "", value); print name, key, value }
' "$out/game.json" "$out/terminal.json" "$out/audio.json" >"$out/figures.txt"

if grep -q ' error_message ' "$out/figures.txt"; then
  grep ' error_message ' "$out/figures.txt" >&2
  exit 1
fi

get() {   # get BENCHMARK FIELD: the figure, from the first benchmark whose name starts with BENCHMARK
  awk -v name="$1" -v field="$2" 'index($1, name) == 1 && $2 == field { print $3; exit }' "$out/figures.txt"
}
fmt() {   # fmt VALUE DIVISOR DECIMALS
  awk -v v="$1" -v d="$2" -v p="$3" 'BEGIN { printf "%.*f", p, v / d }'
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else printf "-" }'
}
target() {   # target VALUE LIMIT TEXT: "at most TEXT: ok" or "...: MISSED"
  awk -v v="$1" -v l="$2" -v t="$3" 'BEGIN { printf "target <= %s: %s", t, (v != "" && v <= l) ? "ok" : "MISSED" }'
}

frame=$(get BM_BusyLateWaveFrame/ cpu_ns)
[ -n "$frame" ] || frame=$(get BM_BusyLateWaveFrame cpu_ns)
frame_silent=$(get BM_BusyLateWaveFrameWithoutAudio cpu_ns)
draw=$(get BM_DrawPassBusyScene cpu_ns)
allocations=$(get BM_BusyLateWaveFrame allocations_per_frame)
allocations_silent=$(get BM_BusyLateWaveFrameWithoutAudio allocations_per_frame)
draw_allocations=$(get BM_DrawPassBusyScene allocations_per_frame)
present=$(get BM_Present_Pty cpu_ns)
present_bytes=$(get BM_Present_Pty bytes_per_frame)
truecolor=$(get BM_Present_TrueColor_Pty cpu_ns)
truecolor_bytes=$(get BM_Present_TrueColor_Pty bytes_per_frame)
repaint=$(get BM_FullRepaint_Pty cpu_ns)
repaint_bytes=$(get BM_FullRepaint_Pty bytes_per_frame)
ncurses=$(get BM_Ncurses_Pty cpu_ns)
ncurses_bytes=$(get BM_Ncurses_Pty bytes_per_frame)
startup=$(get BM_StartupToFirstPresent/ real_ns)
startup_peak=$(get BM_StartupToFirstPresent/ peak_kb)
startup_device=$(get BM_StartupToFirstPresentWithSoundDevice real_ns)
startup_device_peak=$(get BM_StartupToFirstPresentWithSoundDevice peak_kb)
scripted=$(get BM_ScriptedPlay30000Frames/ cpu_ns)
scripted_silent=$(get BM_ScriptedPlay30000FramesWithoutAudio cpu_ns)
minute_peak=$(get BM_HeadlessMinutePeakMemory peak_kb)
tick=$(get BM_TickWith32Instances cpu_ns)
tick_rendering=$(get BM_TickWith32InstancesRendering cpu_ns)
play=$(get BM_PlayCached cpu_ns)

cpu="$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || echo unknown)"
echo
echo "Quarnix performance record, $(date -u +%Y-%m-%d), $cpu, $jobs cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%-44s %14s   %-30s %10s\n' "measure" "figure" "beside" "ratio"
printf '%-44s %14s   %-30s %10s   %s\n' "busy late wave, whole frame (ns)" "$(fmt "$frame" 1 0)" \
  "draw pass alone $(fmt "$draw" 1 0)" "$(ratio "$frame" "$draw")" "$(target "$(ratio "$frame" "$draw")" 1.3 1.3)"
printf '%-44s %14s   %-30s %10s\n' "  the same frame, audio calls ignored (ns)" "$(fmt "$frame_silent" 1 0)" \
  "with the silent mixer" "$(ratio "$frame_silent" "$frame")"
printf '%-44s %14s   %-30s %10s\n' "  frames per second (CPU)" "$(fmt 1e9 "$frame" 0)" "" ""
printf '%-44s %14s   %-30s %10s   %s\n' "engine allocations per frame" "$(fmt "$allocations" 1 2)" \
  "audio ignored $(fmt "$allocations_silent" 1 2), draw $(fmt "$draw_allocations" 1 2)" "" \
  "$(target "$(fmt "$allocations" 1 2)" 2 "2 (the \"Wave: %d\" text and its buffer)")"
printf '%-44s %14s   %-30s %10s\n' "present, bytes per frame (16 colours)" "$(fmt "$present_bytes" 1 0)" \
  "ncurses $(fmt "$ncurses_bytes" 1 0)" "$(ratio "$present_bytes" "$ncurses_bytes")"
printf '%-44s %14s   %-30s %10s\n' "present, CPU per frame (ns)" "$(fmt "$present" 1 0)" \
  "ncurses $(fmt "$ncurses" 1 0)" "$(ratio "$present" "$ncurses")"
printf '%-44s %14s   %-30s %10s\n' "  true colour: bytes, CPU (ns)" "$(fmt "$truecolor_bytes" 1 0), $(fmt "$truecolor" 1 0)" \
  "ncurses $(fmt "$ncurses_bytes" 1 0), $(fmt "$ncurses" 1 0)" "$(ratio "$truecolor_bytes" "$ncurses_bytes")"
printf '%-44s %14s   %-30s %10s\n' "  full repaint: bytes, CPU (ns)" "$(fmt "$repaint_bytes" 1 0), $(fmt "$repaint" 1 0)" \
  "present $(fmt "$present_bytes" 1 0), $(fmt "$present" 1 0)" "$(ratio "$present_bytes" "$repaint_bytes")"
printf '%-44s %14s   %-30s %10s   %s\n' "30 000 scripted frames, CPU (ms)" "$(fmt "$scripted" 1e6 0)" \
  "audio doing nothing $(fmt "$scripted_silent" 1e6 0)" "$(ratio "$scripted" "$scripted_silent")" \
  "$(target "$(ratio "$scripted" "$scripted_silent")" 1.3 1.3)"
printf '%-44s %14s   %-30s %10s   %s\n' "start-up to first present, wall (ms)" "$(fmt "$startup" 1e6 1)" "no sound device" "" \
  "$(target "$(fmt "$startup" 1e6 1)" 30 "30 ms")"
printf '%-44s %14s   %-30s %10s   %s\n' "  the same with a sound device (ms)" "$(fmt "$startup_device" 1e6 1)" "ALSA file device" "" \
  "$(target "$(fmt "$startup_device" 1e6 1)" 45 "45 ms")"
printf '%-44s %14s   %-30s %10s   %s\n' "peak memory, terminal start (MB)" "$(fmt "$startup_peak" 1024 1)" \
  "headless minute $(fmt "$minute_peak" 1024 1)" "" "$(target "$(fmt "$minute_peak" 1024 1)" 8 "8 MB headless")"
printf '%-44s %14s   %-30s %10s   %s\n' "  the same with a sound device (MB)" "$(fmt "$startup_device_peak" 1024 1)" "" "" \
  "$(target "$(fmt "$startup_device_peak" 1024 1)" 14 "14 MB")"
printf '%-44s %14s   %-30s %10s\n' "audio tick, 32 instances (ns)" "$(fmt "$tick" 1 0)" \
  "rendering them $(fmt "$tick_rendering" 1 0)" "$(ratio "$tick" "$frame")"
printf '%-44s %14s   %-30s %10s\n' "audio play, cached definition (ns)" "$(fmt "$play" 1 0)" "" ""
echo
echo "(the audio tick's ratio is to the whole frame; raw results: $out)"
