// platformpause -- the end of a pause the game did not ask for, kept until the frame loop takes it.
#include "platformpause.h"

#include "platformtimer.h"

#include <csignal>

// Written by signal handlers: the count first, then the flag that makes it visible.
static volatile uint64_t     s_PauseEndCounter = 0;
static volatile sig_atomic_t s_PauseNoted = 0;

void PlatformNotePause()
{
    s_PauseEndCounter = PlatformTimerCounter();
    s_PauseNoted = 1;
}

bool PlatformTakePause(uint64_t* pEndCounter)
{
    if (!s_PauseNoted)
        return false;
    s_PauseNoted = 0;
    *pEndCounter = s_PauseEndCounter;
    return true;
}
