// platformtimer -- the performance counter of Windows and its frequency.
#include "platformtimer.h"

#include <windows.h>

uint64_t PlatformTimerFrequency()
{
    LARGE_INTEGER Frequency;
    QueryPerformanceFrequency(&Frequency);
    return uint64_t(Frequency.QuadPart);
}

uint64_t PlatformTimerCounter()
{
    LARGE_INTEGER Counter;
    QueryPerformanceCounter(&Counter);
    return uint64_t(Counter.QuadPart);
}
