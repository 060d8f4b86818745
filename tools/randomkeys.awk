# randomkeys -- a key script of random play: presses of every game key held for 1 to 90 frames,
# stretches of idling (so the enemies can win), and an Enter tap every 600 frames (a restart
# whenever the player is dead). Lines come out by key, not by frame: sort them by frame.
#
# Usage: awk -v seed=SEED -v frames=FRAMES -f tools/randomkeys.awk | sort -s -n -k1,1
BEGIN {
  srand(seed)
  n = split("W S A D Q E UP DOWN LEFT RIGHT SPACE CTRL SPACE SPACE W", names, " ")
  frame = 2
  while (frame < frames) {
    if (rand() < 0.02)
      frame += 300 + int(rand() * 1500)
    key = names[1 + int(rand() * n)]
    hold = 1 + int(rand() * 90)
    printf "%d %s down\n%d %s up\n", frame, key, frame + hold, key
    frame += 1 + int(rand() * 30)
  }
  for (f = 600; f < frames; f += 600)
    printf "%d ENTER down\n%d ENTER up\n", f, f + 1
}
