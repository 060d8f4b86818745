// platformsleep -- waiting for a moment of the performance counter.
#include "platformsleep.h"

#include "platformtimer.h"

#include <windows.h>

void PlatformSleepUntil(uint64_t Counter)
{
    const uint64_t Frequency = PlatformTimerFrequency();
    for (;;)
    {
        const uint64_t Now = PlatformTimerCounter();
        if (Now >= Counter)
            return;
        // Sleep wakes up to a scheduler tick late, so it sleeps a millisecond short and the last
        // stretch is given away a time slice at a time.
        const uint64_t Milliseconds = (Counter - Now) * 1000u / Frequency;
        if (Milliseconds > 1)
            Sleep(DWORD(Milliseconds - 1));
        else
            SwitchToThread();
    }
}
