// platformdebugoutput -- standard output and the debugger's output, behind replaceable handlers.
#include "platformdebugoutput.h"

#include "writeall.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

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
    WriteAllText(STDOUT_FILENO, pText);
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
    // The log file is opened for every text so that nothing stays buffered if the process dies,
    // and so that this works during static initialisation and at exit.
    const char* pLogName = getenv("QUARNIX_DEBUG_LOG");
    if (pLogName && pLogName[0])
    {
        int Log = open(pLogName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (Log >= 0)
        {
            WriteAllText(Log, pText);
            close(Log);
            return;
        }
    }
    WriteAllText(STDERR_FILENO, pText);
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
