// frame -- the start of a game, and one frame of the run top to bottom: measure, keys, sound, the
// world's ticks, the picture, the pace and the frame limit.
//
// RunNextFrame is the whole run one frame at a time, for a host that calls it from its own loop
// (the browser's); the other platforms loop over it until it answers false. RunFrame is one frame
// of the current game, which the tests drive directly.
#pragma once

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
extern bool g_Running;       // cleared by Escape and by the frame limit; while set, games follow
extern int  g_FrameNumber;   // frames begun so far; the first RunFrame is frame 1

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
void StartGame();     // resets the world to the first wave
// Advances, draws and presents one frame, then keeps the pace; false ends the current game
// (Escape, Enter while dead, or the frame limit).
bool RunFrame();
// One frame of the run, a new game first when the last one ended; false once the program is to
// end.
bool RunNextFrame();
