// platformscreen -- the game's screen in the browser: the page's canvas, its key events, and the
// frames turned by the page's display refreshes.
//
// A page must give control back to the browser after every frame, so once the screen is open the
// frames run from emscripten_set_main_loop at each display refresh (requestAnimationFrame). The
// frame cap skips the refreshes that come before the next frame's deadline; a frame counts as on
// time from half a refresh before it (PlatformScreenFrameSlack), since refreshes fall where they
// fall. A hidden page gets no refreshes at all, and its return is a pause, as after a stop and
// resume: the next frame takes its usual step. Under Node there is no page: the screen does not
// open and a headless run keeps the program's own loop.
#include "platformscreen.h"

#include "platformkeys.h"
#include "platformpause.h"
#include "platformsleep.h"
#include "platformtimer.h"
#include "webconsole.h"
#include "webkeysource.h"
#include "webpage.h"

#include <cstdio>
#include <emscripten.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// The refresh interval is the shortest of the last gaps; a gap longer than the longest is a stall
// or a hidden page, not a refresh.
static const unsigned kNumRefreshGaps = 16;
static const double   kLongestRefreshSeconds = 0.25;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static bool          s_Open = false;
static WebConsole    s_Console;
static WebKeySource  s_Keys;
static FrameFunction s_Frame = nullptr;
static EndFunction   s_End = nullptr;
static uint64_t      s_Due = 0;           // the next frame's deadline, or 0
static uint64_t      s_LastRefresh = 0;   // the timer count of the last refresh
static uint64_t      s_RefreshGaps[kNumRefreshGaps] = {};
static unsigned      s_NextGap = 0;

bool PlatformScreenOpen(char* pError, unsigned ErrorSize)
{
    if (s_Open)
        return true;
    if (!quarnix_page_open())
    {
        snprintf(pError, ErrorSize,
                 "no page to show the game in: run the Node program with --headless");
        return false;
    }
    s_Open = true;
    PlatformSetStdConsoleOutput(&s_Console);
    return true;
}

bool PlatformScreenStartKeys()
{
    if (!s_Open)
        return false;
    SetKeyStateSource(&s_Keys);
    return true;
}

void PlatformScreenClose()
{
    if (!s_Open)
        return;
    s_Open = false;
    if (PlatformGetStdConsoleOutput() == &s_Console)
        PlatformSetStdConsoleOutput(nullptr);
    if (GetKeyStateSource() == &s_Keys)
        SetKeyStateSource(nullptr);
    quarnix_page_close();
}

// In a page nothing waits: the deadline is kept for the refresh that starts the next frame. Without
// a page (Node) the wait is a sleep.
bool PlatformScreenWaitForInput(uint64_t Counter)
{
    if (s_Open)
        s_Due = Counter;
    else
        PlatformSleepUntil(Counter);
    return false;
}

// The canvas keeps what it was given; still, the next picture draws every row again.
void PlatformScreenRepaint()
{
    if (s_Open)
        quarnix_page_repaint();
}

// The page's key events are true presses and releases, by the physical key.
const char* PlatformScreenDescribeKeys(bool* pExact)
{
    *pExact = true;
    return "DOM key events";
}

// The shortest recent gap between refreshes, or a 60 Hz display's until there is one.
static uint64_t GetRefreshCounts()
{
    uint64_t Shortest = 0;
    for (uint64_t Gap : s_RefreshGaps)
        if (Gap != 0 && (Shortest == 0 || Gap < Shortest))
            Shortest = Gap;
    return Shortest != 0 ? Shortest : PlatformTimerFrequency() / 60;
}

uint64_t PlatformScreenFrameSlack()
{
    return s_Open ? GetRefreshCounts() / 2 : 0;
}

static void NoteRefresh(uint64_t Now)
{
    const uint64_t Gap = s_LastRefresh != 0 ? Now - s_LastRefresh : 0;
    s_LastRefresh = Now;
    if (Gap != 0 && Gap < uint64_t(kLongestRefreshSeconds * double(PlatformTimerFrequency())))
    {
        s_RefreshGaps[s_NextGap] = Gap;
        s_NextGap = (s_NextGap + 1) % kNumRefreshGaps;
    }
}

// The run's end, then the program's: the page reads what it keeps of the run (the state, the
// recording) before the program exits and Module.onExit hears the status.
static void EndRun()
{
    emscripten_cancel_main_loop();
    const int ExitStatus = s_End();
    s_Frame = nullptr;
    quarnix_page_ended(ExitStatus);
    emscripten_force_exit(ExitStatus);
}

// One display refresh: a frame, unless the frame cap's deadline is still more than the slack away.
static void OnRefresh()
{
    const uint64_t Now = PlatformTimerCounter();
    NoteRefresh(Now);
    if (s_Due != 0 && Now + PlatformScreenFrameSlack() < s_Due)
        return;
    s_Due = 0;
    if (!s_Frame())
        EndRun();
}

int PlatformScreenRunFrames(FrameFunction Frame, EndFunction End)
{
    if (!s_Open)
    {
        while (Frame())
        {
        }
        return End();
    }
    s_Frame = Frame;
    s_End = End;
    emscripten_set_main_loop(OnRefresh, 0, 1);   // does not return: the page turns the frames
    return 0;
}

//----------------------------------------------------------------------------------
// The page's calls
//----------------------------------------------------------------------------------
EMSCRIPTEN_KEEPALIVE void PlatformPageKey(int VirtualKey, int Down)
{
    s_Keys.OnKey(unsigned(VirtualKey), Down != 0);
}

EMSCRIPTEN_KEEPALIVE void PlatformPageFocusLost()
{
    s_Keys.OnFocusLost();
}

EMSCRIPTEN_KEEPALIVE void PlatformPageResumed()
{
    PlatformNotePause();
}

EMSCRIPTEN_KEEPALIVE void PlatformPageEnd()
{
    if (s_Frame)
        EndRun();
}
