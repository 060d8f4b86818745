// platformpause -- the end of a pause the game did not ask for: a stop and resume (Ctrl+Z and fg),
// or a question box that waited for its answer.
//
// The time a game spends held is no part of any frame: the frame loop takes the end of the latest
// pause before it measures the next frame and measures from there, so the next step is the usual
// one rather than the whole pause.
#pragma once

#include <cstdint>

// a pause ends now (async-signal-safe on POSIX)
void PlatformNotePause();
// the timer count the latest untaken pause ended at; false when none
bool PlatformTakePause(uint64_t* pEndCounter);
