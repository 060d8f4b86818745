// platformsleep -- waiting for a moment of the monotonic counter, which counts nanoseconds of
// CLOCK_MONOTONIC.
#include "platformsleep.h"

#include "platformtimer.h"

#include <cerrno>
#include <time.h>

void PlatformSleepUntil(uint64_t Counter)
{
    const uint64_t Nanoseconds = PlatformTimerToNanoseconds(Counter);
    timespec Until;
    Until.tv_sec = time_t(Nanoseconds / 1000000000ull);
    Until.tv_nsec = long(Nanoseconds % 1000000000ull);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &Until, nullptr) == EINTR)
    {
    }
}
