#!/bin/sh
# makesounds -- synthesises the game's nine sound effects with sox.
#
# Usage: makesounds.sh OUTPUT_DIRECTORY
#
# The files made are exactly those sounds.txt (beside this script) lists; it fails otherwise.
#
# Every file is mono, 16-bit, 44.1 kHz PCM WAV. Falling tones of waves other than sine sweep with
# '-' (exponential, stepped): sox's smooth exponential sweep '/' puts them off centre. Noise comes from sox's repeatable generator (-R),
# so the same sox makes the same files. Each sound is built from a few synthesised layers (written
# to a scratch directory), mixed, shaped by filters and envelopes, and peak-normalised.
set -eu

out="${1:?usage: makesounds.sh OUTPUT_DIRECTORY}"
sox="${SOX:-sox}"
mkdir -p "$out"
manifest="$(dirname "$0")/sounds.txt"
while read -r name; do rm -f "$out/$name"; done < "$manifest"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# tone FILE SECONDS SYNTH-ARGUMENTS...: one synthesised layer.
tone() {
    file="$1"; seconds="$2"; shift 2
    "$sox" -R -r 44100 -c 1 -n -e floating-point -b 32 "$work/$file" synth "$seconds" "$@"
}

# finish NAME INPUT EFFECTS...: the final file. The effects start 10 dB down so that filters and
# drive cannot clip, and end by normalising the peak.
finish() {
    name="$1"; input="$2"; shift 2
    grep -qx "$name" "$manifest" || { echo "makesounds: $name is not in sounds.txt" >&2; exit 1; }
    "$sox" -R "$input" -r 44100 -e signed-integer -b 16 -c 1 "$out/$name" gain -10 "$@"
}

# shot.wav, 0.14 s: the player's laser, a bright square and sine falling fast.
tone shot-a.wav 0.14 square 1400-220
tone shot-b.wav 0.14 sine 2100/330
"$sox" -m -v 0.5 "$work/shot-a.wav" -v 0.5 "$work/shot-b.wav" "$work/shot.wav"
finish shot.wav "$work/shot.wav" lowpass 5000 fade l 0.003 0.14 0.11 gain -n -3

# powershot.wav, 0.25 s: the powered shot, lower and fatter, with a hiss of noise.
tone power-a.wav 0.25 sawtooth 900-90
tone power-b.wav 0.25 square 452-46
tone power-c.wav 0.25 whitenoise
"$sox" -m -v 0.45 "$work/power-a.wav" -v 0.4 "$work/power-b.wav" -v 0.15 "$work/power-c.wav" "$work/power.wav"
finish powershot.wav "$work/power.wav" lowpass 4000 overdrive 6 fade l 0.004 0.25 0.18 gain -n -2

# explosion.wav, 0.7 s: rumbling noise over a falling thump.
tone boom-a.wav 0.7 brownnoise
tone boom-b.wav 0.7 sine 90/28
tone boom-c.wav 0.7 whitenoise
"$sox" -m -v 0.5 "$work/boom-a.wav" -v 0.4 "$work/boom-b.wav" -v 0.1 "$work/boom-c.wav" "$work/boom.wav"
finish explosion.wav "$work/boom.wav" lowpass 1800 overdrive 12 fade q 0.004 0.7 0.62 gain -n -1

# hit.wav, 0.3 s: the cockpit struck, a rattling crunch.
tone hit-a.wav 0.3 square 150-60
tone hit-b.wav 0.3 whitenoise
"$sox" -m -v 0.5 "$work/hit-a.wav" -v 0.5 "$work/hit-b.wav" "$work/hit.wav"
finish hit.wav "$work/hit.wav" bandpass 900 1.2q tremolo 32 80 overdrive 8 fade t 0.002 0.3 0.22 gain -n -2

# pup.wav, 0.4 s: a power-up taken, a rising arpeggio.
tone pup-1.wav 0.08 triangle E5
tone pup-2.wav 0.08 triangle A5
tone pup-3.wav 0.08 triangle C#6
tone pup-4.wav 0.16 triangle E6
for note in 1 2 3 4; do
    "$sox" "$work/pup-$note.wav" -e floating-point -b 32 "$work/pup-$note-env.wav" fade t 0.005 0 0.02
done
"$sox" "$work/pup-1-env.wav" "$work/pup-2-env.wav" "$work/pup-3-env.wav" "$work/pup-4-env.wav" "$work/pup.wav"
finish pup.wav "$work/pup.wav" fade t 0 0.4 0.1 gain -n -4

# ship.wav, 0.9 s: an enemy ship's engine passing, a throbbing buzz.
tone ship-a.wav 0.9 sawtooth 104-92
tone ship-b.wav 0.9 square 52-46
"$sox" -m -v 0.6 "$work/ship-a.wav" -v 0.4 "$work/ship-b.wav" "$work/ship.wav"
finish ship.wav "$work/ship.wav" lowpass 1100 tremolo 11 55 fade h 0.15 0.9 0.4 gain -n -4

# boss.wav, 0.7 s: a boss's engine, deeper, slower and rougher; shorter than its 0.8 s repeat.
tone boss-a.wav 0.7 square 55
tone boss-b.wav 0.7 sawtooth 82.5
"$sox" -m -v 0.5 "$work/boss-a.wav" -v 0.5 "$work/boss-b.wav" "$work/boss.wav"
finish boss.wav "$work/boss.wav" lowpass 700 overdrive 10 tremolo 7 70 fade h 0.06 0.7 0.3 gain -n -3

# spawn.wav, 0.45 s: an enemy warping in, a shimmering rise.
tone spawn-a.wav 0.45 sine 300/2400
tone spawn-b.wav 0.45 pinknoise
"$sox" -m -v 0.8 "$work/spawn-a.wav" -v 0.2 "$work/spawn-b.wav" "$work/spawn.wav"
finish spawn.wav "$work/spawn.wav" highpass 200 tremolo 26 85 fade q 0.12 0.45 0.18 gain -n -4

# wave.wav, 1.1 s: a new wave, a four-note fanfare.
tone wave-1.wav 0.13 square C5 0 0 30
tone wave-2.wav 0.13 square E5 0 0 30
tone wave-3.wav 0.13 square G5 0 0 30
tone wave-4.wav 0.7 square C6 0 0 30
for note in 1 2 3; do
    "$sox" "$work/wave-$note.wav" -e floating-point -b 32 "$work/wave-$note-env.wav" fade t 0.005 0 0.03
done
"$sox" "$work/wave-4.wav" -e floating-point -b 32 "$work/wave-4-env.wav" fade t 0.005 0 0.45
"$sox" "$work/wave-1-env.wav" "$work/wave-2-env.wav" "$work/wave-3-env.wav" "$work/wave-4-env.wav" "$work/wave.wav"
finish wave.wav "$work/wave.wav" highpass 40 lowpass 3500 gain -n -5

# Every sound of the manifest was made by this run.
while read -r name; do
    [ -f "$out/$name" ] || { echo "makesounds: $name is in sounds.txt but was not made" >&2; exit 1; }
done < "$manifest"
