// platformsleep -- waiting for a moment of the monotonic counter.
#pragma once

#include <cstdint>

void PlatformSleepUntil(uint64_t Counter);   // returns once PlatformTimerCounter has reached Counter (at once if it has)
