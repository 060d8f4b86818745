// terminalreports -- report texts kept in memory while the game's screen is up, written out once
// it is given back.
//
// Standard output and debugger output that would land on the terminal would scribble over the
// picture; they are kept, up to 64 KiB, and what did not fit is counted.
#include "formatdecimal.h"
#include "terminal_local.h"
#include "platformdebugoutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const unsigned kKeptSize = 64 * 1024;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static char              s_Kept[kKeptSize];
static volatile unsigned s_KeptLength = 0;
static unsigned long     s_KeptDropped = 0;
static char              s_LastStandardText[256] = {};
static bool              s_DebugGoesElsewhere = false;   // debugger output has a file of its own
static TextOutputHandler s_PreviousStandardOutput = nullptr;
static TextOutputHandler s_PreviousDebugOutput = nullptr;

//----------------------------------------------------------------------------------
// Keeping
//----------------------------------------------------------------------------------
static void KeepText(const char* pText)
{
    const unsigned Length = unsigned(strlen(pText));
    unsigned Kept = s_KeptLength;
    unsigned Copy = Length < kKeptSize - Kept ? Length : kKeptSize - Kept;
    memcpy(s_Kept + Kept, pText, Copy);
    s_KeptLength = Kept + Copy;
    s_KeptDropped += Length - Copy;
}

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
    KeepText(pText);
    snprintf(s_LastStandardText, sizeof(s_LastStandardText), "%s", pText);
    g_Terminal.m_pPresenter->Invalidate();
}

// The print manager sends each report to both outputs; the copy meant for the terminal is kept
// once, from standard output. Debugger output with a place of its own (a log file, or standard
// error that is not the terminal) goes there at once.
static void KeepDebugOutput(const char* pText)
{
    if (s_DebugGoesElsewhere || !g_Terminal.m_Active)
    {
        SetDebugOutputHandler(s_PreviousDebugOutput);
        PlatformDebugOutput(pText);
        SetDebugOutputHandler(KeepDebugOutput);
        return;
    }
    if (strncmp(pText, s_LastStandardText, sizeof(s_LastStandardText) - 1) == 0)
        return;
    KeepText(pText);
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
    unsigned Length = s_KeptLength;
    if (Length == 0)
        return;
    WriteWaiting(STDOUT_FILENO, s_Kept, Length, kGiveBackTimeoutMs);
    if (s_KeptDropped)
    {
        char Count[24];
        FormatDecimal(Count, sizeof(Count), (long long)s_KeptDropped);
        WriteTextWaiting(STDOUT_FILENO, "(");
        WriteTextWaiting(STDOUT_FILENO, Count);
        WriteTextWaiting(STDOUT_FILENO, " more bytes of reports were not kept)\n");
    }
    s_KeptLength = 0;
    s_KeptDropped = 0;
}
