// terminalsignals -- the terminal's signal handlers, and the set-up and give-back they run.
//
// Everything in this file may run inside a signal handler: it uses only async-signal-safe calls
// (write, read, poll, tcsetattr, sigaction, sigprocmask, raise, _exit, clock_gettime) and the state in
// terminal_local.h.
#include "formatdecimal.h"
#include "platformpause.h"
#include "platformtimer.h"
#include "terminal_local.h"
#include "writeall.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const char kSetUpScreen[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?2004h\x1b[?1004h";
// The game's screen is cleared before it is left: where there is no alternate screen (the Linux
// console) the shell then starts on a clean one, and elsewhere it clears only the alternate one.
static const char kGiveBackScreen[] = "\x1b[?2026l\x1b[?1004l\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";
// CAN first: it abandons any sequence a skipped frame left half-sent.
static const char kCancel[] = "\x18";
// The last question of a run: every terminal answers it (CSI row ; column R), after the answers to
// everything asked before it.
static const char kPositionQuery[] = "\x1b[6n";
// the longest the give-back waits for answers still on their way
static const int  kAnswerWaitMs = 200;
// Every signal whose default action ends the process, and the three that suspend, resume and
// resize. SIGPIPE and SIGXFSZ are not among them: the process ignores both, so that a write to a
// closed pipe or past the file-size limit fails as any other write does.
static const int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH,
                               SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGUSR1, SIGUSR2,
                               SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP, SIGIO,
#ifdef SIGPWR
                               SIGPWR,
#endif
#ifdef SIGSTKFLT
                               SIGSTKFLT,
#endif
};
static const int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));
#ifdef SIGRTMIN
// SIGRTMIN to SIGRTMAX: their number is known only at run time.
static const int kMostRealTimeSignals = 64;
#else
static const int kMostRealTimeSignals = 0;
#endif

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static struct sigaction s_PreviousActions[kSignalCount];
static struct sigaction s_PreviousRealTimeActions[kMostRealTimeSignals + 1];
static char             s_AlternateStack[64 * 1024];

//----------------------------------------------------------------------------------
// Writing
//----------------------------------------------------------------------------------
bool WriteWaiting(int Fd, const void* pBytes, size_t Count, int TimeoutMs)
{
    const char* pNext = static_cast<const char*>(pBytes);
    for (;;)
    {
        const size_t Written = WriteUntilRefused(Fd, pNext, Count);
        pNext += Written;
        Count -= Written;
        if (Count == 0)
            return true;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || TimeoutMs <= 0)
            return false;
        struct pollfd Poll = {Fd, POLLOUT, 0};
        const int Step = TimeoutMs < 50 ? TimeoutMs : 50;
        poll(&Poll, 1, Step);
        TimeoutMs -= Step;
    }
}

void WriteTextWaiting(int Fd, const char* pText)
{
    WriteWaiting(Fd, pText, strlen(pText), kGiveBackTimeoutMs);
}

// CSI 8 ; rows ; columns t: xterm's request for a window size in characters.
void WriteSizeRequest(int Fd, int Columns, int Rows)
{
    char Request[48] = "\x1b[8;";
    unsigned Length = unsigned(strlen(Request));
    Length += FormatDecimal(Request + Length, sizeof(Request) - Length, Rows);
    Request[Length++] = ';';
    Length += FormatDecimal(Request + Length, sizeof(Request) - Length, Columns);
    Request[Length++] = 't';
    WriteWaiting(Fd, Request, Length, kGiveBackTimeoutMs);
}

//----------------------------------------------------------------------------------
// Setting up and giving back
//----------------------------------------------------------------------------------
// Answers to the game's queries that are still on their way would land in the shell's input once
// the game is gone ("0u62: command not found"). Terminals answer in order, so the game asks one
// last question and reads, and drops, everything up to its answer; a terminal that does not answer
// within kAnswerWaitMs is left at that.
static void DropAnswersOnTheirWay()
{
    if (!WriteWaiting(g_Terminal.m_OutputFd, kPositionQuery, sizeof(kPositionQuery) - 1, kAnswerWaitMs))
        return;
    const uint64_t CountsPerMs = PlatformTimerFrequency() / 1000u;
    const uint64_t Deadline = PlatformTimerCounter() + uint64_t(kAnswerWaitMs) * CountsPerMs;
    int State = 0;   // 0: outside an answer, 1: after ESC, 2: inside CSI with digits and ';' only
    for (;;)
    {
        const uint64_t Now = PlatformTimerCounter();
        if (Now >= Deadline)
            return;
        struct pollfd Poll = {g_Terminal.m_InputFd, POLLIN, 0};
        const int Ready = poll(&Poll, 1, int((Deadline - Now) / CountsPerMs) + 1);
        if (Ready < 0 && errno == EINTR)
            continue;
        if (Ready <= 0 || !(Poll.revents & POLLIN))
            return;
        unsigned char Bytes[256];
        const ssize_t Count = read(g_Terminal.m_InputFd, Bytes, sizeof(Bytes));
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            return;
        for (ssize_t i = 0; i < Count; ++i)
        {
            const unsigned char Byte = Bytes[i];
            if (Byte == 0x1B)
                State = 1;
            else if (State == 1)
                State = Byte == '[' ? 2 : 0;
            else if (State == 2 && Byte == 'R')
                return;
            else if (State == 2 && !((Byte >= '0' && Byte <= '9') || Byte == ';'))
                State = 0;
        }
    }
}

void SetUpScreen()
{
    tcsetattr(g_Terminal.m_InputFd, TCSAFLUSH, &g_Terminal.m_RawSettings);
    WriteTextWaiting(g_Terminal.m_OutputFd, kSetUpScreen);
    g_Terminal.m_Active = 1;
}

void GiveBackScreen()
{
    if (!g_Terminal.m_Active)
        return;
    g_Terminal.m_Active = 0;
    WriteTextWaiting(g_Terminal.m_OutputFd, kCancel);
    if (g_Terminal.m_pInput)
        g_Terminal.m_pInput->OnScreenGivingBack(g_Terminal.m_OutputFd);
    WriteTextWaiting(g_Terminal.m_OutputFd, kGiveBackScreen);
    if (g_Terminal.m_SizeBeforeColumns > 0)
        WriteSizeRequest(g_Terminal.m_OutputFd, g_Terminal.m_SizeBeforeColumns, g_Terminal.m_SizeBeforeRows);
    DropAnswersOnTheirWay();
    tcsetattr(g_Terminal.m_InputFd, TCSAFLUSH, &g_Terminal.m_SavedSettings);
}

//----------------------------------------------------------------------------------
// Handlers
//----------------------------------------------------------------------------------
static void InstallHandler(int Signal, void (*pHandler)(int), int Flags, struct sigaction* pPrevious)
{
    struct sigaction Action;
    memset(&Action, 0, sizeof(Action));
    Action.sa_handler = pHandler;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = Flags;
    sigaction(Signal, &Action, pPrevious);
}

// Takes the signal's default action now, as if it had never been caught: the handler is taken
// out and the signal, blocked while its handler runs, let through.
static void RaiseByDefault(int Signal)
{
    InstallHandler(Signal, SIG_DFL, 0, nullptr);
    sigset_t Set;
    sigemptyset(&Set);
    sigaddset(&Set, Signal);
    sigprocmask(SIG_UNBLOCK, &Set, nullptr);
    raise(Signal);
}

// Ends the process by the signal itself.
static void DieBySignal(int Signal)
{
    RaiseByDefault(Signal);
    _exit(128 + Signal);
}

static void OnTerminate(int Signal)
{
    GiveBackScreen();
    WriteKeptReports();
    DieBySignal(Signal);
}

void EndByHangUp()
{
    OnTerminate(SIGHUP);
}

static void OnStop(int)
{
    const int SavedErrno = errno;
    if (g_Terminal.m_Active)
    {
        GiveBackScreen();
        g_Terminal.m_Suspended = 1;
    }
    RaiseByDefault(SIGTSTP);

    // Resumed: blocked again for the rest of this handler, as before the stop.
    sigset_t Set;
    sigemptyset(&Set);
    sigaddset(&Set, SIGTSTP);
    sigprocmask(SIG_BLOCK, &Set, nullptr);
    InstallHandler(SIGTSTP, OnStop, SA_RESTART, nullptr);
    if (g_Terminal.m_Suspended)
    {
        g_Terminal.m_Suspended = 0;
        SetUpScreen();
        g_Terminal.m_RepaintPending = 1;
        g_Terminal.m_SetUpInputPending = 1;
    }
    PlatformNotePause();   // the time stopped is no step of the game
    errno = SavedErrno;
}

// A stop the game could not prepare for (SIGSTOP): the shell may have changed the settings.
static void OnContinue(int)
{
    const int SavedErrno = errno;
    if (g_Terminal.m_Active && !g_Terminal.m_Suspended)
    {
        tcsetattr(g_Terminal.m_InputFd, TCSANOW, &g_Terminal.m_RawSettings);
        g_Terminal.m_RepaintPending = 1;
    }
    PlatformNotePause();
    errno = SavedErrno;
}

static void OnResize(int)
{
    g_Terminal.m_ResizePending = 1;
}

// The real-time signals end the process by default too; the C library keeps the first few for
// itself, and SIGRTMIN starts after them.
static int FirstRealTimeSignal()
{
#ifdef SIGRTMIN
    return SIGRTMIN;
#else
    return 0;
#endif
}

static int CountRealTimeSignals()
{
#ifdef SIGRTMIN
    const int Count = SIGRTMAX - SIGRTMIN + 1;
    return Count < 0 ? 0 : Count > kMostRealTimeSignals ? kMostRealTimeSignals : Count;
#else
    return 0;
#endif
}

void InstallSignalHandlers()
{
    stack_t Stack;
    memset(&Stack, 0, sizeof(Stack));
    Stack.ss_sp = s_AlternateStack;
    Stack.ss_size = sizeof(s_AlternateStack);
    sigaltstack(&Stack, nullptr);

    for (int i = 0; i < kSignalCount; ++i)
    {
        const int Signal = kSignals[i];
        if (Signal == SIGTSTP)
            InstallHandler(Signal, OnStop, SA_RESTART, &s_PreviousActions[i]);
        else if (Signal == SIGCONT)
            InstallHandler(Signal, OnContinue, SA_RESTART, &s_PreviousActions[i]);
        else if (Signal == SIGWINCH)
            InstallHandler(Signal, OnResize, SA_RESTART, &s_PreviousActions[i]);
        else
            InstallHandler(Signal, OnTerminate, SA_ONSTACK | SA_RESETHAND, &s_PreviousActions[i]);
    }
    for (int i = 0; i < CountRealTimeSignals(); ++i)
    {
        InstallHandler(FirstRealTimeSignal() + i, OnTerminate, SA_ONSTACK | SA_RESETHAND,
                       &s_PreviousRealTimeActions[i]);
    }
}

void RestoreSignalHandlers()
{
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &s_PreviousActions[i], nullptr);
    for (int i = 0; i < CountRealTimeSignals(); ++i)
        sigaction(FirstRealTimeSignal() + i, &s_PreviousRealTimeActions[i], nullptr);
}
