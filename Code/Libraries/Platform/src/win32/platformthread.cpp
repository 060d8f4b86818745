// platformthread -- SwitchToThread is the end-of-frame yield.
#include "platformthread.h"

#include <windows.h>

void PlatformYield()
{
    SwitchToThread();
}
