// terminal -- the game's hold on its terminal: set-up, presenting, signals and giving back.
//
// Everything a signal handler touches is a plain static written before the handlers can run, and
// the handlers use only async-signal-safe calls (write, poll, tcsetattr, sigaction, raise).
#include "terminal.h"

#include "bytebuffer.h"
#include "memoryconsole.h"
#include "platformdebugoutput.h"
#include "platformmessagebox.h"
#include "terminalmessagebox.h"
#include "terminalpresenter.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// CAN first: it abandons any sequence a skipped frame left half-sent.
static const char kSetUpScreen[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?2004h\x1b[?1004h";
// The game's screen is cleared before it is left: where there is no alternate screen (the Linux
// console) the shell then starts on a clean one, and elsewhere it clears only the alternate one.
static const char kGiveBackScreen[] = "\x1b[?2026l\x1b[?1004l\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";
static const char kCancel[] = "\x18";
static const unsigned kKeptSize = 64 * 1024;
static const int kGiveBackTimeoutMs = 1000;     // a terminal that takes no bytes for this long is gone
static const int kBoxDrawTimeoutMs = 2000;
static const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH,
                               SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
static const int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// Standard output's console while the game owns the terminal: the memory console keeps the cells
// written, and every write is presented.
class TerminalConsole : public MemoryConsole
{
public:
    bool SetWindowInfo(const SSmallRect& Window) override;
    bool SetScreenBufferSize(SCoord Size) override;
    bool WriteOutput(const SCharInfo* pBuffer, SCoord BufferSize, SCoord BufferCoord,
                     const SSmallRect& WriteRegion) override;
};

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static bool                  s_Open = false;
static int                   s_InputFd = -1;
static int                   s_OutputFd = -1;
static bool                  s_OwnOutputFd = false;
static struct termios        s_SavedSettings;
static struct termios        s_RawSettings;
static volatile sig_atomic_t s_Active = 0;            // raw mode and the alternate screen are up
static volatile sig_atomic_t s_Suspended = 0;         // given back for Ctrl+Z, to be set up again
static volatile sig_atomic_t s_ResizePending = 0;     // SIGWINCH seen
static volatile sig_atomic_t s_RepaintPending = 0;    // the screen was set up again behind the presenter's back
static volatile sig_atomic_t s_SetUpHookPending = 0;  // the screen was set up again; the input's hook is still to run
static STerminalHooks        s_Hooks;
static int                   s_SizeBeforeColumns = 0;  // window size to ask back for, 0: none was changed
static int                   s_SizeBeforeRows = 0;
static char                  s_Kept[kKeptSize];
static volatile unsigned     s_KeptLength = 0;
static unsigned long         s_KeptDropped = 0;
static char                  s_LastStandardText[256] = {};
static bool                  s_DebugGoesElsewhere = false;   // debugger output has a file of its own
static struct sigaction      s_PreviousActions[kSignalCount];
static char                  s_AlternateStack[64 * 1024];
static TextOutputHandler     s_PreviousStandardOutput = nullptr;
static TextOutputHandler     s_PreviousDebugOutput = nullptr;
static MessageBoxHandler     s_PreviousMessageBox = nullptr;
static TerminalConsole*      s_pConsole = nullptr;
static TerminalPresenter*    s_pPresenter = nullptr;
static ByteBuffer*           s_pPending = nullptr;    // composed bytes the terminal has not taken yet

//----------------------------------------------------------------------------------
// Writing (async-signal-safe)
//----------------------------------------------------------------------------------
// Writes everything, waiting for the terminal up to TimeoutMs in all; false when it gave up.
static bool WriteWaiting(int Fd, const char* pBytes, size_t Count, int TimeoutMs)
{
    while (Count > 0)
    {
        ssize_t Written = write(Fd, pBytes, Count);
        if (Written > 0)
        {
            pBytes += Written;
            Count -= size_t(Written);
            continue;
        }
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && TimeoutMs > 0)
        {
            struct pollfd Poll = {Fd, POLLOUT, 0};
            const int Step = TimeoutMs < 50 ? TimeoutMs : 50;
            poll(&Poll, 1, Step);
            TimeoutMs -= Step;
            continue;
        }
        return false;
    }
    return true;
}

static void WriteText(int Fd, const char* pText)
{
    WriteWaiting(Fd, pText, strlen(pText), kGiveBackTimeoutMs);
}

static unsigned FormatUnsigned(unsigned long Value, char* pOut)
{
    char Digits[24];
    unsigned Count = 0;
    do
    {
        Digits[Count++] = char('0' + Value % 10);
        Value /= 10;
    } while (Value);
    for (unsigned i = 0; i < Count; ++i)
        pOut[i] = Digits[Count - 1 - i];
    pOut[Count] = 0;
    return Count;
}

// CSI 8 ; rows ; columns t: xterm's request for a window size in characters.
static void WriteSizeRequest(int Fd, int Columns, int Rows)
{
    char Request[48] = "\x1b[8;";
    unsigned Length = unsigned(strlen(Request));
    Length += FormatUnsigned(unsigned(Rows), Request + Length);
    Request[Length++] = ';';
    Length += FormatUnsigned(unsigned(Columns), Request + Length);
    Request[Length++] = 't';
    WriteWaiting(Fd, Request, Length, kGiveBackTimeoutMs);
}

//----------------------------------------------------------------------------------
// Setting up and giving back (async-signal-safe)
//----------------------------------------------------------------------------------
static void SetUpScreen()
{
    tcsetattr(s_InputFd, TCSAFLUSH, &s_RawSettings);
    WriteText(s_OutputFd, kSetUpScreen);
    s_Active = 1;
}

static void GiveBackScreen()
{
    if (!s_Active)
        return;
    s_Active = 0;
    WriteText(s_OutputFd, kCancel);
    if (s_Hooks.m_OnScreenGivingBack)
        s_Hooks.m_OnScreenGivingBack(s_OutputFd);
    WriteText(s_OutputFd, kGiveBackScreen);
    if (s_SizeBeforeColumns > 0)
        WriteSizeRequest(s_OutputFd, s_SizeBeforeColumns, s_SizeBeforeRows);
    tcsetattr(s_InputFd, TCSAFLUSH, &s_SavedSettings);
}

static void WriteKeptReports()
{
    unsigned Length = s_KeptLength;
    if (Length == 0)
        return;
    WriteWaiting(STDOUT_FILENO, s_Kept, Length, kGiveBackTimeoutMs);
    if (s_KeptDropped)
    {
        char Count[24];
        FormatUnsigned(s_KeptDropped, Count);
        WriteText(STDOUT_FILENO, "(");
        WriteText(STDOUT_FILENO, Count);
        WriteText(STDOUT_FILENO, " more bytes of reports were not kept)\n");
    }
    s_KeptLength = 0;
    s_KeptDropped = 0;
}

//----------------------------------------------------------------------------------
// Signals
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

// Ends the process by the signal itself, as if it had never been caught.
static void DieBySignal(int Signal)
{
    InstallHandler(Signal, SIG_DFL, 0, nullptr);
    sigset_t Set;
    sigemptyset(&Set);
    sigaddset(&Set, Signal);
    sigprocmask(SIG_UNBLOCK, &Set, nullptr);
    raise(Signal);
    _exit(128 + Signal);
}

static void OnTerminate(int Signal)
{
    GiveBackScreen();
    WriteKeptReports();
    DieBySignal(Signal);
}

static void OnStop(int)
{
    const int SavedErrno = errno;
    if (s_Active)
    {
        GiveBackScreen();
        s_Suspended = 1;
    }
    InstallHandler(SIGTSTP, SIG_DFL, 0, nullptr);
    sigset_t Set;
    sigemptyset(&Set);
    sigaddset(&Set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &Set, nullptr);
    raise(SIGTSTP);

    // Resumed.
    sigprocmask(SIG_BLOCK, &Set, nullptr);
    InstallHandler(SIGTSTP, OnStop, SA_RESTART, nullptr);
    if (s_Suspended)
    {
        s_Suspended = 0;
        SetUpScreen();
        s_RepaintPending = 1;
        s_SetUpHookPending = 1;
    }
    errno = SavedErrno;
}

// A stop the game could not prepare for (SIGSTOP): the shell may have changed the settings.
static void OnContinue(int)
{
    const int SavedErrno = errno;
    if (s_Active && !s_Suspended)
    {
        tcsetattr(s_InputFd, TCSANOW, &s_RawSettings);
        s_RepaintPending = 1;
    }
    errno = SavedErrno;
}

static void OnResize(int)
{
    s_ResizePending = 1;
}

static void InstallSignalHandlers()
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
}

static void RestoreSignalHandlers()
{
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &s_PreviousActions[i], nullptr);
}

//----------------------------------------------------------------------------------
// Presenting
//----------------------------------------------------------------------------------
static void ReadTerminalSize(int* pColumns, int* pRows)
{
    struct winsize Size;
    if (ioctl(s_OutputFd, TIOCGWINSZ, &Size) == 0 && Size.ws_col > 0 && Size.ws_row > 0)
    {
        *pColumns = Size.ws_col;
        *pRows = Size.ws_row;
    }
    else
    {
        *pColumns = *pRows = 0;
    }
}

// Takes in what happened behind the presenter's back: a resize, or a screen set up again.
static void NoteScreenChanges()
{
    if (s_RepaintPending)
    {
        s_RepaintPending = 0;
        // The bytes still pending describe a screen that is gone.
        s_pPending->Clear();
        s_pPresenter->Invalidate();
        s_ResizePending = 1;
    }
    if (s_ResizePending)
    {
        s_ResizePending = 0;
        int Columns, Rows;
        ReadTerminalSize(&Columns, &Rows);
        s_pPresenter->SetTerminalSize(Columns, Rows);
        s_pPresenter->Invalidate();
    }
    if (s_SetUpHookPending)
    {
        s_SetUpHookPending = 0;
        if (s_Hooks.m_OnScreenSetUp)
            s_Hooks.m_OnScreenSetUp();
    }
}

// Hands the terminal what it will take now; true when nothing is left pending.
static bool FlushPending()
{
    while (s_pPending->GetSize() > 0)
    {
        ssize_t Written = write(s_OutputFd, s_pPending->GetData(), s_pPending->GetSize());
        if (Written > 0)
        {
            s_pPending->Consume(unsigned(Written));
            continue;
        }
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        // The terminal is gone; what it missed no longer matters.
        s_pPending->Clear();
    }
    return true;
}

static void PresentCells(const SCharInfo* pCells, int Columns, int Rows)
{
    if (!s_Active)
        return;
    NoteScreenChanges();
    if (!FlushPending())
        return;
    s_pPresenter->Present(pCells, Columns, Rows, s_pPending);
    FlushPending();
}

bool TerminalConsole::SetWindowInfo(const SSmallRect& Window)
{
    if (!s_Open)
        return false;
    if (!s_Active)
    {
        SetUpScreen();
        s_pPresenter->Invalidate();
        s_ResizePending = 1;
    }
    const int Columns = Window.Right - Window.Left + 1;
    const int Rows = Window.Bottom - Window.Top + 1;
    int CurrentColumns, CurrentRows;
    ReadTerminalSize(&CurrentColumns, &CurrentRows);
    if (Columns > 0 && Rows > 0 && (CurrentColumns != Columns || CurrentRows != Rows))
    {
        if (s_SizeBeforeColumns == 0 && CurrentColumns > 0)
        {
            s_SizeBeforeColumns = CurrentColumns;
            s_SizeBeforeRows = CurrentRows;
        }
        WriteSizeRequest(s_OutputFd, Columns, Rows);
    }
    return true;
}

bool TerminalConsole::SetScreenBufferSize(SCoord Size)
{
    if (!MemoryConsole::SetScreenBufferSize(Size))
        return false;
    s_pPresenter->Invalidate();
    return true;
}

bool TerminalConsole::WriteOutput(const SCharInfo* pBuffer, SCoord BufferSize, SCoord BufferCoord,
                                  const SSmallRect& WriteRegion)
{
    if (!MemoryConsole::WriteOutput(pBuffer, BufferSize, BufferCoord, WriteRegion))
        return false;
    PresentCells(GetCells(), GetScreenSize().X, GetScreenSize().Y);
    return true;
}

//----------------------------------------------------------------------------------
// Reports and the assertion box while the screen is up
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
    if (!s_Active)
    {
        SetStandardOutputHandler(s_PreviousStandardOutput);
        PlatformStandardOutput(pText);
        SetStandardOutputHandler(KeepStandardOutput);
        return;
    }
    KeepText(pText);
    snprintf(s_LastStandardText, sizeof(s_LastStandardText), "%s", pText);
    s_pPresenter->Invalidate();
}

// The print manager sends each report to both outputs; the copy meant for the terminal is kept
// once, from standard output. Debugger output with a place of its own (a log file, or standard
// error that is not the terminal) goes there at once.
static void KeepDebugOutput(const char* pText)
{
    if (s_DebugGoesElsewhere || !s_Active)
    {
        SetDebugOutputHandler(s_PreviousDebugOutput);
        PlatformDebugOutput(pText);
        SetDebugOutputHandler(KeepDebugOutput);
        return;
    }
    if (strncmp(pText, s_LastStandardText, sizeof(s_LastStandardText) - 1) == 0)
        return;
    KeepText(pText);
    s_pPresenter->Invalidate();
}

// Waits for the terminal to take the box entirely: an unseen question cannot be answered.
static void ShowNow(const SCharInfo* pCells, int Columns, int Rows)
{
    NoteScreenChanges();
    WriteWaiting(s_OutputFd, s_pPending->GetData(), s_pPending->GetSize(), kBoxDrawTimeoutMs);
    s_pPending->Clear();
    s_pPresenter->Present(pCells, Columns, Rows, s_pPending);
    WriteWaiting(s_OutputFd, s_pPending->GetData(), s_pPending->GetSize(), kBoxDrawTimeoutMs);
    s_pPending->Clear();
}

// The box is drawn over the last presented picture, or over as much of it as a small terminal
// shows, so that the question is always visible.
static void GetBoxPictureSize(int* pColumns, int* pRows)
{
    int TerminalColumns, TerminalRows;
    ReadTerminalSize(&TerminalColumns, &TerminalRows);
    const SCoord Picture = s_pConsole->GetScreenSize();
    *pColumns = Picture.X < 80 ? Picture.X : 80;
    *pRows = Picture.Y < 25 ? Picture.Y : 25;
    if (TerminalColumns > 0 && TerminalColumns < *pColumns)
        *pColumns = TerminalColumns;
    if (TerminalRows > 0 && TerminalRows < *pRows)
        *pRows = TerminalRows;
}

static EMessageBoxResult AskInBox(const char* pText, const char* pCaption)
{
    if (!s_Active)
        return s_PreviousMessageBox ? s_PreviousMessageBox(pText, pCaption) : PlatformDefaultAnswer();

    static SCharInfo s_BoxCells[80 * 25];
    TerminalBoxInput Input;
    int Selected = EBC_Abort;
    bool Redraw = true;
    EMessageBoxResult Result = PlatformDefaultAnswer();
    for (;;)
    {
        if (Redraw || s_ResizePending || s_RepaintPending)
        {
            int Columns, Rows;
            GetBoxPictureSize(&Columns, &Rows);
            s_pConsole->ReadOutput(s_BoxCells, SCoord{int16_t(Columns), int16_t(Rows)});
            ComposeMessageBox(s_BoxCells, Columns, Rows, pText, pCaption, Selected);
            ShowNow(s_BoxCells, Columns, Rows);
            Redraw = false;
        }

        struct pollfd Poll = {s_InputFd, POLLIN, 0};
        const int Ready = poll(&Poll, 1, 200);
        if (Ready == 0 || (Ready < 0 && errno == EINTR))
            continue;
        unsigned char Bytes[64];
        const ssize_t Count = Ready > 0 ? read(s_InputFd, Bytes, sizeof(Bytes)) : -1;
        if (Count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (Count <= 0)
            break;   // no one can answer any more
        if (s_Hooks.m_OnInputRead)
            s_Hooks.m_OnInputRead(Bytes, unsigned(Count));

        int Picked = -1;
        for (ssize_t i = 0; i < Count && Picked < 0; ++i)
        {
            switch (Input.Feed(Bytes[i]))
            {
            case EBK_Abort: Picked = EBC_Abort; break;
            case EBK_Retry: Picked = EBC_Retry; break;
            case EBK_Ignore: Picked = EBC_Ignore; break;
            case EBK_Choose: Picked = Selected; break;
            case EBK_Previous: Selected = (Selected + EBC_Count - 1) % EBC_Count; Redraw = true; break;
            case EBK_Next: Selected = (Selected + 1) % EBC_Count; Redraw = true; break;
            case EBK_Interrupt: raise(SIGINT); break;
            case EBK_None: break;
            }
        }
        if (Picked >= 0)
        {
            Result = Picked == EBC_Abort ? EMBR_Abort : Picked == EBC_Retry ? EMBR_Retry : EMBR_Ignore;
            break;
        }
    }

    s_pPresenter->Invalidate();
    if (s_Hooks.m_OnInputTaken)
        s_Hooks.m_OnInputTaken();
    return Result;
}

//----------------------------------------------------------------------------------
// Public
//----------------------------------------------------------------------------------
bool TerminalOpen(char* pError, unsigned ErrorSize)
{
    if (s_Open)
        return true;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    {
        snprintf(pError, ErrorSize, "standard input and output must be a terminal (or use --headless)");
        return false;
    }
    if (tcgetattr(STDIN_FILENO, &s_SavedSettings) != 0)
    {
        snprintf(pError, ErrorSize, "cannot read the terminal settings: %s", strerror(errno));
        return false;
    }

    // A file description of our own for output, so that non-blocking writes do not make the
    // shell's descriptors non-blocking too.
    s_InputFd = STDIN_FILENO;
    const char* pName = ttyname(STDOUT_FILENO);
    s_OutputFd = pName ? open(pName, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
    s_OwnOutputFd = s_OutputFd >= 0;
    if (!s_OwnOutputFd)
        s_OutputFd = STDOUT_FILENO;

    s_RawSettings = s_SavedSettings;
    s_RawSettings.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    s_RawSettings.c_oflag &= ~tcflag_t(OPOST);
    s_RawSettings.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    s_RawSettings.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    s_RawSettings.c_cflag |= CS8;
    s_RawSettings.c_cc[VMIN] = 1;
    s_RawSettings.c_cc[VTIME] = 0;

    static TerminalPresenter s_Presenter;
    static ByteBuffer s_Pending;
    static TerminalConsole s_Console;
    s_pPresenter = &s_Presenter;
    s_pPending = &s_Pending;
    s_pConsole = &s_Console;
    s_Pending.Reserve(128 * 1024);
    s_Presenter.SetColorMode(ChooseColorMode(getenv("QUARNIX_COLOR"), getenv("COLORTERM")));

    const char* pDebugLog = getenv("QUARNIX_DEBUG_LOG");
    s_DebugGoesElsewhere = (pDebugLog && pDebugLog[0]) || !isatty(STDERR_FILENO);
    s_PreviousStandardOutput = SetStandardOutputHandler(KeepStandardOutput);
    s_PreviousDebugOutput = SetDebugOutputHandler(KeepDebugOutput);
    s_PreviousMessageBox = SetMessageBoxHandler(AskInBox);

    s_Open = true;
    InstallSignalHandlers();
    atexit(TerminalClose);
    PlatformSetStdConsoleOutput(&s_Console);
    return true;
}

void TerminalClose()
{
    if (!s_Open)
        return;
    if (s_Active)
    {
        // The last frame goes out whole before the screen is given back.
        WriteWaiting(s_OutputFd, s_pPending->GetData(), s_pPending->GetSize(), kGiveBackTimeoutMs);
        s_pPending->Clear();
    }
    GiveBackScreen();
    s_Open = false;
    RestoreSignalHandlers();
    SetStandardOutputHandler(s_PreviousStandardOutput);
    SetDebugOutputHandler(s_PreviousDebugOutput);
    SetMessageBoxHandler(s_PreviousMessageBox);
    if (PlatformGetStdConsoleOutput() == s_pConsole)
        PlatformSetStdConsoleOutput(nullptr);
    if (s_OwnOutputFd)
        close(s_OutputFd);
    s_OutputFd = -1;
    s_InputFd = -1;
    WriteKeptReports();
}

bool TerminalIsActive()
{
    return s_Active != 0;
}

int TerminalInputDescriptor()
{
    return s_Open ? s_InputFd : -1;
}

void TerminalWrite(const char* pBytes, unsigned Count)
{
    if (!s_Open || !pBytes)
        return;
    s_pPending->Append(pBytes, Count);
    FlushPending();
}

void TerminalSetHooks(const STerminalHooks& Hooks)
{
    s_Hooks = Hooks;
}
