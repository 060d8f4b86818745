#!/bin/sh
# xaudio2soundcheck.sh -- runs xaudio2soundcheck under Wine twice: on an ALSA device that writes
# its mix to a file (which must then hold the two sounds), and with no ALSA device at all (which
# must run silently, without a crash).
# Usage: xaudio2soundcheck.sh WINE PROGRAM SOUND_DIR SCRATCH_DIR
set -u
WINE=$1
PROGRAM=$2
SOUNDS=$3
SCRATCH=$4
# The Wine prefix stays between runs: making it takes ten seconds.
rm -rf "$SCRATCH/home" "$SCRATCH/capture.raw"
mkdir -p "$SCRATCH/home" "$SCRATCH/prefix"
export WINEPREFIX="$SCRATCH/prefix" WINEDEBUG=-all
CAPTURE="$SCRATCH/capture.raw"

# ALSA reads the home folder's .asoundrc: a default device of a file over the null device, in one
# fixed format (Wine would otherwise pick its own, 32-bit float), 16-bit stereo at 44.1 kHz.
cat > "$SCRATCH/home/.asoundrc" <<CONF
pcm.!default { type plug; slave { pcm "capture"; format S16_LE; rate 44100; channels 2 } }
pcm.capture { type file; slave.pcm "null"; file "$CAPTURE"; format "raw" }
CONF
cd "$SOUNDS" || exit 1
HOME="$SCRATCH/home" "$WINE" "$PROGRAM" "Z:$(echo "$CAPTURE" | tr / '\\')" || { echo "FAILED: the sounds on a device"; exit 1; }

# No configuration at all: ALSA knows no device.
: > "$SCRATCH/empty.conf"
HOME="$SCRATCH/home" ALSA_CONFIG_PATH="$SCRATCH/empty.conf" "$WINE" "$PROGRAM" --no-device 2>/dev/null ||
    { echo "FAILED: the sounds without a device"; exit 1; }
"$(dirname "$WINE")/wineserver" -k 2>/dev/null
rm -rf "$SCRATCH/home" "$SCRATCH/capture.raw"
echo "PASSED"
