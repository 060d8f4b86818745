// platformthread -- sched_yield stands in for the end-of-frame yield.
#include "platformthread.h"

#include <sched.h>

void PlatformYield()
{
    sched_yield();
}
