// hud -- the heads-up text over the picture: how to play, the wave, the power-ups, the title.
#pragma once

// The text lines, in order: the dead or alive rows (20 to 22), then the title line on row 24.
void DrawHud();
