// platformsleep -- waiting for a moment of the monotonic counter.
#pragma once

#include <cstdint>

// returns once PlatformTimerCounter has reached Counter (at once if it has)
void PlatformSleepUntil(uint64_t Counter);
