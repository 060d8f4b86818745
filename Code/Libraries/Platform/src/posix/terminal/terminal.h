// terminal -- the game's hold on its terminal: raw mode, the alternate screen, the console that
// presents frames there, signals, and giving everything back on every way out.
//
// Life of a run:
//   TerminalOpen    checks that standard input and output are a terminal, saves its settings,
//                   installs the signal handlers, an exit handler and the terminal console as
//                   standard output's console, and sets the screen up: raw mode (no echo, no
//                   signals from keys, output processing off), the alternate screen, cursor
//                   hidden, auto-wrap off, bracketed paste and focus reports on.
//   (console)       a window request sends xterm's request for a window of that size (80 x 25
//                   from the renderer). Every present writes only what changed (see
//                   terminalpresenter.h) in one non-blocking write; while the previous frame's
//                   bytes are still pending a present is skipped and the next one carries all
//                   changes, so a slow terminal delays the picture by at most one frame and never
//                   blocks the game.
//   TerminalClose   gives the terminal back exactly, as do exit, every signal whose default ends
//                   the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, the real-time
//                   signals and the rest; SIGPIPE and SIGXFSZ are ignored, so writes fail instead),
//                   a terminal that hangs up (as SIGHUP) and, as far as a handler can, SIGSEGV,
//                   SIGBUS, SIGFPE, SIGILL and SIGABRT:
//                   the key input's give-back (keyboard protocol popped), paste and focus
//                   reports off, colours reset, the game's screen cleared, auto-wrap on, cursor
//                   shown, main screen, the window size of before when it was changed, and the
//                   saved settings (TCSAFLUSH). Then the reports kept during the run go to
//                   standard output.
// A termination signal gives the terminal back and ends the process by that same signal. Ctrl+Z
// (SIGTSTP) gives it back and stops; on resume the screen is set up again, the key input hears
// of it at the next present, and the picture is repainted whole. A resize (SIGWINCH) repaints
// whole. The picture sits in the middle of a larger terminal; an 80 x 24 terminal (most open at that
// size, and tmux's status line takes a row of an 80 x 25 window) shows rows 0 to 23 and leaves out
// the title line. A terminal smaller still shows a request for an 80 x 24 window instead, with a
// hint on how to get one when the game runs inside tmux.
//
// While the screen is up, report texts (standard output, and debugger output that would land on
// the terminal) are kept in memory, up to 64 KiB, instead of scribbling over the picture, and a
// failed check's Abort / Retry / Ignore question is drawn as a box over the picture and answered
// with A, R, I, or the arrow keys and Enter.
//
// Colours: true colour when QUARNIX_COLOR says "truecolor" (or "24bit"), or when it is unset and
// COLORTERM says "truecolor" or "24bit"; the terminal's 16 colours otherwise (QUARNIX_COLOR=16).
// True colour shows the modern console palette, or the classic one with QUARNIX_PALETTE=classic
// (values in terminalcolors.h).
//
// What terminals get (checked in kitty 0.26, xterm 379, foot 1.13 and tmux 3.3a):
//   kitty, foot, WezTerm, Alacritty, Ghostty   true colour (they set COLORTERM), synchronized
//                                              frames, the keyboard protocol with key releases
//   GNOME Terminal and other VTE terminals     true colour, frames unsynchronized, the X11 key
//                                              state on a local X display (they set WINDOWID),
//                                              else autorepeat hold
//   xterm                                      its own 16 colours (no COLORTERM), the X11 key
//                                              state on a local X display, else autorepeat hold
//   tmux                                       16 colours unless COLORTERM reaches the pane,
//                                              the X11 key state when the pane sees DISPLAY and
//                                              WINDOWID, else autorepeat hold
//   Linux console (TERM=linux)                 16 colours with dim backgrounds, no alternate
//                                              screen (the game's screen is cleared on exit),
//                                              autorepeat hold
// Over ssh, and under Wayland without a known window, the X11 key state is not tried (see
// keyinputsettings.h).
#pragma once

#include "terminalinput.h"

#include <cstdint>

// false with a reason when there is no terminal to take
bool     TerminalOpen(char* pError, unsigned ErrorSize);
// gives the terminal back and writes the kept reports; again: nothing
void     TerminalClose();
// the game's screen is up
bool     TerminalIsActive();
// the next present clears the screen and draws every cell
void     TerminalRepaint();
// where key bytes arrive (poll, then read: a read waits for one byte); -1 when not open
int      TerminalInputDescriptor();
// sends bytes (queries, modes) in order behind any pending frame
void     TerminalWrite(const char* pBytes, unsigned Count);
// the key input told of the screen and the box's reads (null: none)
void     TerminalSetInput(ITerminalInput* pInput);
// input read from Fd hung up (EIO, POLLHUP, end of file): for the terminal's input, the end of the
// process, as by SIGHUP
void     TerminalNoteInputHungUp(int Fd);
// sleeps until the timer count, or until input is waiting (true); only sleeps when not open
bool     TerminalWaitForInput(uint64_t Counter);
