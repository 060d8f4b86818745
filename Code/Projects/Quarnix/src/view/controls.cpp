// controls -- the game's keys as the player is told of them.
#include "controls.h"

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
#if defined(__EMSCRIPTEN__)
const unsigned kThisPlatform = EPS_Browser;
#elif defined(_WIN32)
// The browser test comes first. Exactly one branch is compiled, so this holds a single bit, never
// a combination such as EPS_Native.
const unsigned kThisPlatform = EPS_Windows;
#else
// Everything that is neither the browser nor Windows lands here.
const unsigned kThisPlatform = EPS_Posix;
#endif

// A row applies where its bits and kThisPlatform share one: Esc carries EPS_Native, 1 | 2 = 3, so
// the browser's 4 leaves it out. The extern declaration in controls.h gives this const array
// external linkage, which it would otherwise lack.
const SControlDef kControlDefs[] = {
    {"W or Up, S or Down",    "forward, back",                                      EPS_All},
    {"A, D",                  "strafe left, right",                                 EPS_All},
    {"Q or Left, E or Right", "turn left, right",                                   EPS_All},
    {"Space or Ctrl",         "fire (once per press)",                              EPS_All},
    {"P",                     "pause; P again goes on",                             EPS_All},
    {"F1 or ?",               "help over the game, which waits; any key closes it", EPS_All},
    {"M",                     "sound off and on",                                   EPS_All},
    {"X",                     "aiming sight on and off: a mark where shots fly",    EPS_All},
    {"Ctrl+L",                "draw the whole screen again",                        EPS_Posix},
    {"Enter",                 "start a new game after you died",                    EPS_All},
    {"Esc",                   "end the program",                                    EPS_Native},
    {"Ctrl+C",                "end at once",                                        EPS_Native},
    {"Ctrl+Z",                "suspend; fg resumes and redraws",                    EPS_Posix},
};
// Taken from the array, so a new row is counted by itself. Other sources need this number because
// the header declares the array without a size, and sizeof cannot be applied there.
const unsigned kNumControlDefs = sizeof(kControlDefs) / sizeof(kControlDefs[0]);
