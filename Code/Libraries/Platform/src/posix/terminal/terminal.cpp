// terminal -- the game's hold on its terminal: opening, closing, writing, and the console that
// presents every frame. The signal handlers, kept reports and the assertion box live beside it
// (see terminal_local.h).
#include "platformsleep.h"
#include "platformtimer.h"
#include "terminal_local.h"
#include "writeall.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// The picture's bottom row holds only the title line: most terminals open at 80 x 24, and tmux's
// status line takes a row of an 80 x 25 window, so a terminal one row short plays without it.
static const int  kSpareRows = 1;
static const char kTmuxSizeHint[] = "In tmux: prefix z zooms the pane; prefix : set status off frees a row.";

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
STerminalState g_Terminal;

//----------------------------------------------------------------------------------
// Presenting
//----------------------------------------------------------------------------------
void ReadTerminalSize(int* pColumns, int* pRows)
{
    struct winsize Size;
    if (ioctl(g_Terminal.m_OutputFd, TIOCGWINSZ, &Size) == 0 && Size.ws_col > 0 && Size.ws_row > 0)
    {
        *pColumns = Size.ws_col;
        *pRows = Size.ws_row;
    }
    else
    {
        *pColumns = *pRows = 0;
    }
}

void NoteScreenChanges()
{
    if (g_Terminal.m_RepaintPending)
    {
        g_Terminal.m_RepaintPending = 0;
        // The bytes still pending describe a screen that is gone.
        g_Terminal.m_pPending->Clear();
        g_Terminal.m_pPresenter->Invalidate();
        g_Terminal.m_ResizePending = 1;
    }
    if (g_Terminal.m_ResizePending)
    {
        g_Terminal.m_ResizePending = 0;
        int Columns, Rows;
        ReadTerminalSize(&Columns, &Rows);
        g_Terminal.m_pPresenter->SetTerminalSize(Columns, Rows);
        g_Terminal.m_pPresenter->Invalidate();
    }
    if (g_Terminal.m_SetUpInputPending)
    {
        g_Terminal.m_SetUpInputPending = 0;
        if (g_Terminal.m_pInput)
            g_Terminal.m_pInput->OnScreenSetUp();
    }
}

// Hands the terminal what it will take now, never waiting: what a full terminal refuses stays
// pending for the next present. True when nothing is left pending.
static bool FlushPending()
{
    ByteBuffer& Pending = *g_Terminal.m_pPending;
    Pending.Consume(unsigned(WriteUntilRefused(g_Terminal.m_OutputFd, Pending.GetData(), Pending.GetSize())));
    if (Pending.GetSize() == 0)
        return true;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return false;
    // A terminal that hung up without a SIGHUP (it was not the controlling terminal) takes no more
    // input or output: the game ends as the signal would end it.
    if (errno == EIO)
        EndByHangUp();
    // The terminal is gone; what it missed no longer matters.
    Pending.Clear();
    return true;
}

static void PresentCells(const SCharInfo* pCells, int Columns, int Rows)
{
    if (!g_Terminal.m_Active)
        return;
    NoteScreenChanges();
    if (!FlushPending())
        return;
    g_Terminal.m_pPresenter->Present(pCells, Columns, Rows, g_Terminal.m_pPending);
    FlushPending();
}

bool TerminalConsole::SetWindowInfo(const SSmallRect& Window)
{
    if (!g_Terminal.m_Open)
        return false;
    const int Columns = Window.Right - Window.Left + 1;
    const int Rows = Window.Bottom - Window.Top + 1;
    int CurrentColumns, CurrentRows;
    ReadTerminalSize(&CurrentColumns, &CurrentRows);
    if (Columns > 0 && Rows > 0 && (CurrentColumns != Columns || CurrentRows != Rows))
    {
        if (g_Terminal.m_SizeBeforeColumns == 0 && CurrentColumns > 0)
        {
            g_Terminal.m_SizeBeforeColumns = CurrentColumns;
            g_Terminal.m_SizeBeforeRows = CurrentRows;
        }
        WriteSizeRequest(g_Terminal.m_OutputFd, Columns, Rows);
    }
    return true;
}

bool TerminalConsole::SetScreenBufferSize(SCoord Size)
{
    if (!MemoryConsole::SetScreenBufferSize(Size))
        return false;
    g_Terminal.m_pPresenter->Invalidate();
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
// Public
//----------------------------------------------------------------------------------
bool TerminalOpen(char* pError, unsigned ErrorSize)
{
    if (g_Terminal.m_Open)
        return true;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    {
        snprintf(pError, ErrorSize, "standard input and output must be a terminal (or use --headless)");
        return false;
    }
    if (tcgetattr(STDIN_FILENO, &g_Terminal.m_SavedSettings) != 0)
    {
        snprintf(pError, ErrorSize, "cannot read the terminal settings: %s", strerror(errno));
        return false;
    }

    // A file description of our own for output, so that non-blocking writes do not make the
    // shell's descriptors non-blocking too.
    g_Terminal.m_InputFd = STDIN_FILENO;
    const char* pName = ttyname(STDOUT_FILENO);
    g_Terminal.m_OutputFd = pName ? open(pName, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
    g_Terminal.m_OwnOutputFd = g_Terminal.m_OutputFd >= 0;
    if (!g_Terminal.m_OwnOutputFd)
        g_Terminal.m_OutputFd = STDOUT_FILENO;

    struct termios& Raw = g_Terminal.m_RawSettings;
    Raw = g_Terminal.m_SavedSettings;
    Raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    Raw.c_oflag &= ~tcflag_t(OPOST);
    Raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    Raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    Raw.c_cflag |= CS8;
    Raw.c_cc[VMIN] = 1;
    Raw.c_cc[VTIME] = 0;

    static TerminalPresenter s_Presenter;
    static ByteBuffer s_Pending;
    static TerminalConsole s_Console;
    g_Terminal.m_pPresenter = &s_Presenter;
    g_Terminal.m_pPending = &s_Pending;
    g_Terminal.m_pConsole = &s_Console;
    s_Pending.Reserve(128 * 1024);
    s_Presenter.SetColorMode(ChooseColorMode(getenv("QUARNIX_COLOR"), getenv("COLORTERM")));
    s_Presenter.SetPalette(ChoosePalette(getenv("QUARNIX_PALETTE")));
    s_Presenter.SetCentred(true);
    s_Presenter.SetSpareRows(kSpareRows);
    const char* pTmux = getenv("TMUX");
    s_Presenter.SetSizeHint(pTmux && pTmux[0] ? kTmuxSizeHint : nullptr);

    StartKeepingReports();
    StartAskingInBox();

    g_Terminal.m_Open = true;
    InstallSignalHandlers();
    atexit(TerminalClose);
    PlatformSetStdConsoleOutput(&s_Console);

    // The game's screen goes up with the open: the first present paints it whole at the size
    // the terminal has then.
    SetUpScreen();
    s_Presenter.Invalidate();
    g_Terminal.m_ResizePending = 1;
    return true;
}

void TerminalClose()
{
    if (!g_Terminal.m_Open)
        return;
    if (g_Terminal.m_Active)
    {
        // The last frame goes out whole before the screen is given back.
        WriteWaiting(g_Terminal.m_OutputFd, g_Terminal.m_pPending->GetData(), g_Terminal.m_pPending->GetSize(),
                     kGiveBackTimeoutMs);
        g_Terminal.m_pPending->Clear();
    }
    GiveBackScreen();
    g_Terminal.m_Open = false;
    RestoreSignalHandlers();
    StopKeepingReports();
    StopAskingInBox();
    if (PlatformGetStdConsoleOutput() == g_Terminal.m_pConsole)
        PlatformSetStdConsoleOutput(nullptr);
    if (g_Terminal.m_OwnOutputFd)
        close(g_Terminal.m_OutputFd);
    g_Terminal.m_OutputFd = -1;
    g_Terminal.m_InputFd = -1;
    WriteKeptReports();
}

bool TerminalIsActive()
{
    return g_Terminal.m_Active != 0;
}

// Whatever reached the screen besides the game's frames (another program's text, a terminal that
// dropped bytes), the next present starts from a cleared screen.
void TerminalRepaint()
{
    g_Terminal.m_RepaintPending = 1;
}

int TerminalInputDescriptor()
{
    return g_Terminal.m_Open ? g_Terminal.m_InputFd : -1;
}

void TerminalWrite(const char* pBytes, unsigned Count)
{
    if (!g_Terminal.m_Open || !pBytes)
        return;
    g_Terminal.m_pPending->Append(pBytes, Count);
    FlushPending();
}

void TerminalNoteInputHungUp(int Fd)
{
    if (g_Terminal.m_Open && Fd == g_Terminal.m_InputFd)
        EndByHangUp();
}

void TerminalSetInput(ITerminalInput* pInput)
{
    g_Terminal.m_pInput = pInput;
}

// Input ends the wait only when there is something to read: a terminal that has hung up reports
// itself ready forever, and the wait then sleeps to its end like any other.
bool TerminalWaitForInput(uint64_t Counter)
{
    if (!g_Terminal.m_Open)
    {
        PlatformSleepUntil(Counter);
        return false;
    }
    for (;;)
    {
        const uint64_t Now = PlatformTimerCounter();
        if (Now >= Counter)
            return false;
        const uint64_t Nanoseconds = PlatformTimerToNanoseconds(Counter - Now);
        struct timespec Timeout;
        Timeout.tv_sec = time_t(Nanoseconds / 1000000000ull);
        Timeout.tv_nsec = long(Nanoseconds % 1000000000ull);
        struct pollfd Poll = {g_Terminal.m_InputFd, POLLIN, 0};
        const int Ready = ppoll(&Poll, 1, &Timeout, nullptr);
        if (Ready > 0 && Poll.revents == POLLIN)
            return true;
        if (Ready > 0 || (Ready < 0 && errno != EINTR))
        {
            PlatformSleepUntil(Counter);
            return false;
        }
    }
}
