// platformkeys -- the installed key-state source behind the polled keyboard.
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

void PlatformPollKeys()
{
    if (s_KeySource)
        s_KeySource->Poll();
}

short PlatformGetAsyncKeyState(int VirtualKey)
{
    if (!s_KeySource || VirtualKey < 0 || VirtualKey > 255)
        return 0;
    return s_KeySource->IsKeyDown(unsigned(VirtualKey)) ? short(0x8000) : short(0);
}
