// playerkeys -- the keys around the game: the help, the pause, the sound off and on, the aiming
// sight, and drawing the screen again.
//
//   F1 or ?   the help over the game, which holds it; any key closes it
//   P         pause, and P again goes on
//   M         the sound off, and on again
//   X         the aiming sight on and off (QUARNIX_SIGHT=on: on from the start)
//   Ctrl+L    the whole screen drawn again at the next present
//
// They are read from the frame's keys like every other key, after the key path, so a recording
// holds them and a replay presses them again in the same frames: a game paused while recorded is
// paused in the same frames when played back, and reaches the same end. While the game is held
// (the help shows, or it is paused) the frame still runs, reads the keys and draws, but the world
// takes no step and its sounds are held; the frame after it takes its own usual step, as after a
// stop with Ctrl+Z, never the time the game was held. Escape ends the program at once, held or
// not. The game does not use any of these keys, so a game played without them is frame for frame
// what it always was.
#pragma once

#include "overlays.h"

struct SPlayerSettings;

// The sight and the volume the run starts with.
void        StartPlayerKeys(const SPlayerSettings& Settings);
void        TickPlayerKeys();     // this frame's presses of the keys above
bool        IsGameHeld();         // the world takes no step this frame
bool        IsHelpShown();        // the help is drawn over this frame
bool        IsPaused();           // the pause line is drawn over this frame
bool        IsSightShown();       // the sight is drawn under the heads-up text
SKeyReading GetKeyReading();      // how this run's keys are read, for the help
