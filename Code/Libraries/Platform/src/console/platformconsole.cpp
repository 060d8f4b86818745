// platformconsole -- the installed console of standard output and the calls that reach it.
#include "platformconsole.h"

// Holds the one process-wide console pointer and forwards requests to whatever handle the caller
// passes, not to the installed one. The pointer is borrowed: nothing here deletes it, so its owner
// must keep the console alive while installed.
static ConsoleHandle s_StdConsoleOutput = nullptr;

void PlatformSetStdConsoleOutput(ConsoleHandle Console)
{
    s_StdConsoleOutput = Console;
}

ConsoleHandle PlatformGetStdConsoleOutput()
{
    return s_StdConsoleOutput;
}

bool PlatformSetConsoleWindowInfo(ConsoleHandle Console, const SSmallRect* pWindow)
{
    return Console && pWindow && Console->SetWindowInfo(*pWindow);
}

bool PlatformSetConsoleScreenBufferSize(ConsoleHandle Console, SCoord Size)
{
    return Console && Console->SetScreenBufferSize(Size);
}

bool PlatformWriteConsoleOutput(ConsoleHandle Console, const SCharInfo* pBuffer, SCoord BufferSize,
                                SCoord BufferCoord, const SSmallRect* pWriteRegion)
{
    // The null tests must come first, since the region is dereferenced to make the call.
    return Console && pBuffer && pWriteRegion &&
           Console->WriteOutput(pBuffer, BufferSize, BufferCoord, *pWriteRegion);
}

bool PlatformReadConsoleOutput(ConsoleHandle Console, SCharInfo* pBuffer, SCoord BufferSize)
{
    return Console && pBuffer && Console->ReadOutput(pBuffer, BufferSize);
}
