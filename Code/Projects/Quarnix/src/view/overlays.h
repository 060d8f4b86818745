// overlays -- what is drawn over the game for the player: the aiming sight, the line that says the
// game is paused, and the help.
//
// None of them is part of the game's own picture: the frame draws them only when the player asks
// (a key, or QUARNIX_SIGHT=on for the sight), so without that every frame is the game's alone.
// The sight goes under the heads-up text and the radar; the pause line and the help over
// everything. All of them fit the 80 x 24 a terminal one row short shows (the help ends on row
// 22), and draw only into the renderer's cells.
#pragma once

// The help's account of how the keys are read: exactly, or by the hold rule of a terminal that
// reports no releases; pHow names the way ("keyboard protocol"), or is null without a keyboard.
struct SKeyReading
{
    bool        m_Exact = true;
    const char* m_pHow = nullptr;
};

void DrawSight();                         // a mark either side of the cell shots fly through
void DrawPauseLine();                     // the game is paused, and how to go on
void DrawHelp(const SKeyReading& Keys);   // the keys, pick-ups and radar blips, over the picture
