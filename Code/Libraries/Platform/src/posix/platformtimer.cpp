// platformtimer -- the monotonic clock of the system, counted in nanoseconds.
#include "platformtimer.h"

#include <time.h>

uint64_t PlatformTimerFrequency()
{
    return 1000000000ull;
}

uint64_t PlatformTimerCounter()
{
    timespec Now;
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return uint64_t(Now.tv_sec) * 1000000000ull + uint64_t(Now.tv_nsec);
}
