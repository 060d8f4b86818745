// platformscreen -- the game's screen on POSIX: the terminal back-end and its key source.
#include "platformscreen.h"

#include "terminal.h"
#include "terminalkeys.h"

bool PlatformScreenOpen(char* pError, unsigned ErrorSize)
{
    return TerminalOpen(pError, ErrorSize);
}

bool PlatformScreenStartKeys()
{
    return TerminalKeysStart();
}

void PlatformScreenClose()
{
    TerminalClose();
}

bool PlatformScreenWaitForInput(uint64_t Counter)
{
    return TerminalWaitForInput(Counter);
}

void PlatformScreenRepaint()
{
    TerminalRepaint();
}

const char* PlatformScreenDescribeKeys(bool* pExact)
{
    *pExact = TerminalKeysAreExact();
    return TerminalKeysDescribe();
}

// The program's own loop turns the frames, and each starts no earlier than its deadline.
int PlatformScreenRunFrames(FrameFunction Frame, EndFunction End)
{
    while (Frame())
    {
    }
    return End();
}

uint64_t PlatformScreenFrameSlack()
{
    return 0;
}
