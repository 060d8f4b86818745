// platformkeys -- the installed live key-state source, read whole once per frame.
#include "platformkeys.h"

static IKeyStateSource* s_KeySource = nullptr;

void SetKeyStateSource(IKeyStateSource* pSource)
{
    s_KeySource = pSource;
}

IKeyStateSource* GetKeyStateSource()
{
    return s_KeySource;
}

void PlatformReadKeys(SKeySnapshot* pKeys)
{
    if (!s_KeySource)
    {
        *pKeys = SKeySnapshot();
        return;
    }
    s_KeySource->Poll();
    s_KeySource->ReadKeys(*pKeys);
}
