// platformdebugoutput -- the two places report texts go: the process's standard output and the
// debugger's output window.
//
// Neither has a window of its own on a terminal, and both would land on the game's screen, so each
// goes through a replaceable handler. By default standard output is written unchanged to fd 1, and
// debugger output is appended to the file named by QUARNIX_DEBUG_LOG when that is set (and is not a
// FIFO or socket, which could hold the game), else written to standard error. The terminal back-end installs its own handlers while it owns the screen.
#pragma once

typedef void (*TextOutputHandler)(const char* pText);

// writes a text to standard output
void PlatformStandardOutput(const char* pText);
// hands a text to the debugger output
void PlatformDebugOutput(const char* pText);
// writes a text to standard error at once, even while the sound libraries have it muted
void PlatformStandardError(const char* pText);
// replaces the writer (null: default); returns the previous one
TextOutputHandler SetStandardOutputHandler(TextOutputHandler Handler);
// replaces the writer (null: default); returns the previous one
TextOutputHandler SetDebugOutputHandler(TextOutputHandler Handler);
