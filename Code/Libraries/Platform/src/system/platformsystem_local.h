// platformsystem_local -- what each platform's folder offers the portable system services.
//
// The handlers, the log-file route of debugger output and the environment's answer to the message
// box are the same everywhere and live in system/; these are the few steps that differ, defined
// once in posix/ and once in win32/.
#pragma once

#include "platformmessagebox.h"

// the default writer of standard output
void PlatformWriteStandardOutput(const char* pText);
// the default writer of standard error
void PlatformWriteStandardError(const char* pText);
// hands a text to an attached debugger, where the system has such a channel
void PlatformWriteDebugger(const char* pText);
// appends a text to a file, creating it; false when it cannot be opened or is a FIFO or socket
bool PlatformAppendToFile(const char* pName, const char* pText);
// the system's own question; false when nobody could answer
bool PlatformAskPerson(const char* pText, const char* pCaption, EMessageBoxResult* pResult);
