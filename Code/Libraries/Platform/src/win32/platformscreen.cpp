// platformscreen -- the game's screen on Windows: the console, its input events as keys, and the
// reports kept while the game owns it.
//
// The console is given back on every way out: the normal end, exit() from anywhere (atexit), and
// Ctrl+C, Ctrl+Break, closing the window, logoff and shutdown (the console control handler, which
// runs on a thread of its own and then ends the process). QUARNIX_KEYS=async reads keys with
// GetAsyncKeyState instead of console events.
#include "platformscreen.h"

#include "asynckeysource.h"
#include "consolekeysource.h"
#include "platformdebugoutput.h"
#include "platformkeys.h"
#include "platformsleep.h"
#include "reportkeeper.h"
#include "winconsole.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <windows.h>

static WinConsole*       s_pConsole = nullptr;
static IKeyStateSource*  s_pKeys = nullptr;
static bool              s_Open = false;
static bool              s_DebugGoesElsewhere = false;
static TextOutputHandler s_PreviousStandardOutput = nullptr;
static TextOutputHandler s_PreviousDebugOutput = nullptr;
static ReportKeeper      s_Reports;   // what the console would have shown while the game had it
// The control handler runs on its own thread: giving back and presenting never overlap.
static std::recursive_mutex s_Lock;

static void KeepStandardOutput(const char* pText)
{
    s_Reports.KeepStandardText(pText);
}

// The debugger always has its copy. A log file or a standard error that is not the console gets
// its copy at once; otherwise a report made to the debugger alone is kept for the console too.
static void KeepDebugOutput(const char* pText)
{
    if (s_DebugGoesElsewhere)
    {
        SetDebugOutputHandler(s_PreviousDebugOutput);
        PlatformDebugOutput(pText);
        SetDebugOutputHandler(KeepDebugOutput);
        return;
    }
    OutputDebugStringA(pText);
    s_Reports.KeepDebugText(pText);
}

static void WriteKeptReports()
{
    if (s_Reports.GetLength() == 0)
        return;
    PlatformStandardOutput(s_Reports.GetText());
    char Line[80];
    if (s_Reports.FormatDroppedLine(Line, sizeof(Line)))
        PlatformStandardOutput(Line);
    s_Reports.Clear();
}

static BOOL WINAPI OnControl(DWORD Event)
{
    switch (Event)
    {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The lock stays held: the game thread stops at its next present until the process ends.
        s_Lock.lock();
        PlatformScreenClose();
        ExitProcess(STATUS_CONTROL_C_EXIT);
    default:
        return FALSE;
    }
}

static void CloseAtExit()
{
    PlatformScreenClose();
}

bool PlatformScreenOpen(char* pError, unsigned ErrorSize)
{
    std::lock_guard<std::recursive_mutex> Guard(s_Lock);
    if (s_Open)
        return true;
    static WinConsole s_Console;
    if (!s_Console.Take(pError, ErrorSize))
        return false;
    s_pConsole = &s_Console;

    const char* pDebugLog = getenv("QUARNIX_DEBUG_LOG");
    DWORD Mode = 0;
    s_DebugGoesElsewhere = (pDebugLog && pDebugLog[0]) || !GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &Mode);
    s_PreviousStandardOutput = SetStandardOutputHandler(KeepStandardOutput);
    s_PreviousDebugOutput = SetDebugOutputHandler(KeepDebugOutput);

    s_Open = true;
    static bool s_AtExitSet = false;
    if (!s_AtExitSet)
        atexit(CloseAtExit);
    s_AtExitSet = true;
    SetConsoleCtrlHandler(OnControl, TRUE);
    PlatformSetStdConsoleOutput(&s_Console);
    return true;
}

bool PlatformScreenStartKeys()
{
    std::lock_guard<std::recursive_mutex> Guard(s_Lock);
    if (!s_Open)
        return false;
    static ConsoleKeySource s_ConsoleKeys(s_pConsole->GetInputHandle());
    static AsyncKeySource s_AsyncKeys;
    const char* pMode = getenv("QUARNIX_KEYS");
    s_pKeys = pMode && _stricmp(pMode, "async") == 0 ? static_cast<IKeyStateSource*>(&s_AsyncKeys)
                                                      : static_cast<IKeyStateSource*>(&s_ConsoleKeys);
    SetKeyStateSource(s_pKeys);
    return true;
}

void PlatformScreenClose()
{
    std::lock_guard<std::recursive_mutex> Guard(s_Lock);
    if (!s_Open)
        return;
    s_Open = false;
    SetConsoleCtrlHandler(OnControl, FALSE);
    s_pConsole->Restore();
    if (PlatformGetStdConsoleOutput() == s_pConsole)
        PlatformSetStdConsoleOutput(nullptr);
    if (GetKeyStateSource() == s_pKeys)
        SetKeyStateSource(nullptr);
    SetStandardOutputHandler(s_PreviousStandardOutput);
    SetDebugOutputHandler(s_PreviousDebugOutput);
    WriteKeptReports();
}

// The console's keys are read once per frame; the wait simply sleeps to the deadline.
bool PlatformScreenWaitForInput(uint64_t Counter)
{
    PlatformSleepUntil(Counter);
    return false;
}

// Every present writes every cell of the console: there is nothing older to draw over.
void PlatformScreenRepaint()
{
}

// Both of the console's ways of reading keys see true releases.
const char* PlatformScreenDescribeKeys(bool* pExact)
{
    *pExact = true;
    const char* pMode = getenv("QUARNIX_KEYS");
    return pMode && _stricmp(pMode, "async") == 0 ? "GetAsyncKeyState" : "console key events";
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
