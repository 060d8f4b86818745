// terminal_local -- what the terminal back-end's files share: the state its signal handlers read
// and write, and the operations each file offers the others.
//
// Everything a signal handler touches is written before the handlers are installed, or is a
// volatile sig_atomic_t, and the handlers use only async-signal-safe calls (write, poll,
// tcsetattr, sigaction, raise). The files:
//   terminal.cpp            open, close, write, and the console that presents every frame
//   terminalsignals.cpp     the handlers, and the set-up and give-back they run
//   terminalreports.cpp     report texts kept in memory while the screen is up
//   terminalassertbox.cpp   the assertion box asked over the picture
#pragma once

#include "bytebuffer.h"
#include "memoryconsole.h"
#include "terminal.h"
#include "terminalpresenter.h"

#include <csignal>
#include <cstddef>
#include <termios.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
const int kGiveBackTimeoutMs = 1000;   // a terminal that takes no bytes for this long is gone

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

// The terminal while it is held; the flags are raised inside signal handlers and taken in by
// the game's thread at its next present.
struct STerminalState
{
    bool                  m_Open = false;
    int                   m_InputFd = -1;
    int                   m_OutputFd = -1;
    bool                  m_OwnOutputFd = false;
    struct termios        m_SavedSettings = {};
    struct termios        m_RawSettings = {};
    // raw mode and the alternate screen are up
    volatile sig_atomic_t m_Active = 0;
    // given back for Ctrl+Z, to be set up again
    volatile sig_atomic_t m_Suspended = 0;
    // SIGWINCH seen
    volatile sig_atomic_t m_ResizePending = 0;
    // the screen was set up again behind the presenter's back
    volatile sig_atomic_t m_RepaintPending = 0;
    // the screen was set up again; the key input is still to hear of it
    volatile sig_atomic_t m_SetUpInputPending = 0;
    ITerminalInput*       m_pInput = nullptr;
    // window size to ask back for, 0: none was changed
    int                   m_SizeBeforeColumns = 0;
    int                   m_SizeBeforeRows = 0;
    TerminalConsole*      m_pConsole = nullptr;
    TerminalPresenter*    m_pPresenter = nullptr;
    ByteBuffer*           m_pPending = nullptr;    // composed bytes the terminal has not taken yet
};

extern STerminalState g_Terminal;

//----------------------------------------------------------------------------------
// terminalsignals.cpp (async-signal-safe)
//----------------------------------------------------------------------------------
// writes everything, waiting for a full terminal up to TimeoutMs in all; false when it gave up
bool     WriteWaiting(int Fd, const void* pBytes, size_t Count, int TimeoutMs);
// WriteWaiting of a text, up to the give-back timeout
void     WriteTextWaiting(int Fd, const char* pText);
// asks an xterm-like terminal for a window of that size
void     WriteSizeRequest(int Fd, int Columns, int Rows);
// raw mode and the game's screen
void     SetUpScreen();
// the screen and settings as they were; nothing when not up
void     GiveBackScreen();
// the handlers that give the terminal back, suspend and resume
void     InstallSignalHandlers();
// the handlers of before
void     RestoreSignalHandlers();
// a terminal that hung up ends the process as SIGHUP does
void     EndByHangUp();

//----------------------------------------------------------------------------------
// terminal.cpp
//----------------------------------------------------------------------------------
// the terminal's size in cells, 0 x 0 when unknown
void     ReadTerminalSize(int* pColumns, int* pRows);
// takes in a resize or a set-up done behind the presenter's back
void     NoteScreenChanges();

//----------------------------------------------------------------------------------
// terminalreports.cpp
//----------------------------------------------------------------------------------
// report texts are kept while the screen is up
void     StartKeepingReports();
// the report writers of before
void     StopKeepingReports();
// the kept texts to standard output, then forgotten (async-signal-safe)
void     WriteKeptReports();

//----------------------------------------------------------------------------------
// terminalassertbox.cpp
//----------------------------------------------------------------------------------
// failed checks ask in a box over the picture while it is up
void     StartAskingInBox();
// the message box of before
void     StopAskingInBox();
