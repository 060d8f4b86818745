// platformdebugoutput -- standard output and the debugger's output, behind replaceable handlers.
#include "platformdebugoutput.h"

#include "platformsystem_local.h"

#include <cstdlib>

static TextOutputHandler s_StandardOutputHandler = nullptr;
static TextOutputHandler s_DebugOutputHandler = nullptr;

void PlatformStandardOutput(const char* pText)
{
    if (!pText)
        return;
    if (s_StandardOutputHandler)
    {
        s_StandardOutputHandler(pText);
        return;
    }
    PlatformWriteStandardOutput(pText);
}

// The program's own error reports: never held by a handler, since they matter most when the
// program cannot go on.
void PlatformStandardError(const char* pText)
{
    if (pText)
        PlatformWriteStandardError(pText);
}

void PlatformDebugOutput(const char* pText)
{
    if (!pText)
        return;
    if (s_DebugOutputHandler)
    {
        s_DebugOutputHandler(pText);
        return;
    }
    PlatformWriteDebugger(pText);
    // A run without a debugger still shows its reports: in the log file when one is named, else
    // on standard error. The log file is opened for every text so that nothing stays buffered if
    // the process dies, and so that this works during static initialisation and at exit.
    const char* pLogName = getenv("QUARNIX_DEBUG_LOG");
    if (pLogName && pLogName[0] && PlatformAppendToFile(pLogName, pText))
        return;
    PlatformWriteStandardError(pText);
}

TextOutputHandler SetStandardOutputHandler(TextOutputHandler Handler)
{
    TextOutputHandler Previous = s_StandardOutputHandler;
    s_StandardOutputHandler = Handler;
    return Previous;
}

TextOutputHandler SetDebugOutputHandler(TextOutputHandler Handler)
{
    TextOutputHandler Previous = s_DebugOutputHandler;
    s_DebugOutputHandler = Handler;
    return Previous;
}
