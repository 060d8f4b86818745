// platformsystem_local -- what each platform's folder offers the portable system services.
//
// The handlers, the log-file route of debugger output and the environment's answer to the message
// box are the same everywhere and live in system/; these are the few steps that differ, defined
// once in posix/ and once in win32/.
#pragma once

#include "platformmessagebox.h"

void PlatformWriteStandardOutput(const char* pText);                 // the default writer of standard output
void PlatformWriteStandardError(const char* pText);                  // the default writer of standard error
void PlatformWriteDebugger(const char* pText);                       // hands a text to an attached debugger, where the system has such a channel
bool PlatformAppendToFile(const char* pName, const char* pText);     // appends a text to a file, creating it; false when it cannot be opened or is a FIFO or socket
bool PlatformAskPerson(const char* pText, const char* pCaption, EMessageBoxResult* pResult);   // the system's own question; false when nobody could answer
