// asynckeysource -- held keys straight from GetAsyncKeyState.
#include "asynckeysource.h"

#include <windows.h>

// Holds no key state: Poll does nothing, and codes above 255 read as up without asking the system.
void AsyncKeySource::Poll()
{
}

bool AsyncKeySource::IsKeyDown(unsigned VirtualKey) const
{
    return VirtualKey < 256 && (GetAsyncKeyState(int(VirtualKey)) & 0x8000) != 0;
}

void AsyncKeySource::ReadKeys(SKeySnapshot& Keys) const
{
    ReadEachKey(*this, Keys);
}
