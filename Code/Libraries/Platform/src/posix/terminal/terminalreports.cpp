// terminalreports -- report texts kept in memory while the game's screen is up, written out once
// it is given back.
//
// Standard output and debugger output that would land on the terminal would scribble over the
// picture; they are kept (reportkeeper.h).
#include "terminal_local.h"
#include "platformdebugoutput.h"
#include "reportkeeper.h"

#include <cstdlib>
#include <unistd.h>

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static ReportKeeper      s_Reports;
static bool              s_DebugGoesElsewhere = false;   // debugger output has a file of its own
static TextOutputHandler s_PreviousStandardOutput = nullptr;
static TextOutputHandler s_PreviousDebugOutput = nullptr;

//----------------------------------------------------------------------------------
// Keeping
//----------------------------------------------------------------------------------
// Before the screen is up and after it is given back, texts go where they went before; the
// previous writer (the default one when that was none) is reached by taking this handler out for
// the one call.
static void KeepStandardOutput(const char* pText)
{
    if (!g_Terminal.m_Active)
    {
        SetStandardOutputHandler(s_PreviousStandardOutput);
        PlatformStandardOutput(pText);
        SetStandardOutputHandler(KeepStandardOutput);
        return;
    }
    s_Reports.KeepStandardText(pText);
    g_Terminal.m_pPresenter->Invalidate();
}

// Debugger output with a place of its own (a log file, or standard error that is not the
// terminal) goes there at once.
static void KeepDebugOutput(const char* pText)
{
    if (s_DebugGoesElsewhere || !g_Terminal.m_Active)
    {
        SetDebugOutputHandler(s_PreviousDebugOutput);
        PlatformDebugOutput(pText);
        SetDebugOutputHandler(KeepDebugOutput);
        return;
    }
    s_Reports.KeepDebugText(pText);
    g_Terminal.m_pPresenter->Invalidate();
}

//----------------------------------------------------------------------------------
// Public to the back-end
//----------------------------------------------------------------------------------
void StartKeepingReports()
{
    const char* pDebugLog = getenv("QUARNIX_DEBUG_LOG");
    s_DebugGoesElsewhere = (pDebugLog && pDebugLog[0]) || !isatty(STDERR_FILENO);
    s_PreviousStandardOutput = SetStandardOutputHandler(KeepStandardOutput);
    s_PreviousDebugOutput = SetDebugOutputHandler(KeepDebugOutput);
}

void StopKeepingReports()
{
    SetStandardOutputHandler(s_PreviousStandardOutput);
    SetDebugOutputHandler(s_PreviousDebugOutput);
}

void WriteKeptReports()
{
    if (s_Reports.GetLength() == 0)
        return;
    WriteWaiting(STDOUT_FILENO, s_Reports.GetText(), s_Reports.GetLength(), kGiveBackTimeoutMs);
    char Line[80];
    if (s_Reports.FormatDroppedLine(Line, sizeof(Line)))
        WriteTextWaiting(STDOUT_FILENO, Line);
    s_Reports.Clear();
}
