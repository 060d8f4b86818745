// platformdebugoutput -- standard output and the debugger's output on Windows, behind replaceable
// handlers.
//
// Debugger output goes to OutputDebugStringA (a debugger's output window, DebugView) and also the
// way it goes on POSIX: to the file named by QUARNIX_DEBUG_LOG when that is set, else to standard
// error, so that a run without a debugger still shows its reports.
#include "platformdebugoutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

static TextOutputHandler s_StandardOutputHandler = nullptr;
static TextOutputHandler s_DebugOutputHandler = nullptr;

// Writes the whole text to a handle, going on after short writes.
static void WriteAll(HANDLE Handle, const char* pText)
{
    if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE)
        return;
    size_t Remaining = strlen(pText);
    while (Remaining > 0)
    {
        DWORD Written = 0;
        if (!WriteFile(Handle, pText, DWORD(Remaining), &Written, nullptr) || Written == 0)
            return;
        pText += Written;
        Remaining -= Written;
    }
}

void PlatformStandardOutput(const char* pText)
{
    if (!pText)
        return;
    if (s_StandardOutputHandler)
    {
        s_StandardOutputHandler(pText);
        return;
    }
    // The C runtime's own buffered copy of standard output goes first, so texts keep their order.
    fflush(stdout);
    WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), pText);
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
    OutputDebugStringA(pText);
    // The log file is opened for every text so that nothing stays buffered if the process dies,
    // and so that this works during static initialisation and at exit.
    const char* pLogName = getenv("QUARNIX_DEBUG_LOG");
    if (pLogName && pLogName[0])
    {
        HANDLE Log = CreateFileA(pLogName, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (Log != INVALID_HANDLE_VALUE)
        {
            WriteAll(Log, pText);
            CloseHandle(Log);
            return;
        }
    }
    WriteAll(GetStdHandle(STD_ERROR_HANDLE), pText);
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
