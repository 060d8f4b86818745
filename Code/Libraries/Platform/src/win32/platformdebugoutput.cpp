// platformdebugoutput -- the default writers of standard output and debugger output on Windows.
//
// Debugger output goes to OutputDebugStringA (a debugger's output window, DebugView) as well as to
// the log file or standard error, so that a run without a debugger still shows its reports.
#include "platformsystem_local.h"

#include <cstdio>
#include <cstring>
#include <windows.h>

// Writes the whole text to a handle, going on after short writes.
static void WriteAll(HANDLE Handle, const char* pText)
{
    if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE)
        return;
    size_t Remaining = strlen(pText);
    while (Remaining > 0)
    {
        DWORD Written = 0;
        if (!WriteFile(Handle, pText, DWORD(Remaining), &Written, nullptr) || Written == 0)
            return;
        pText += Written;
        Remaining -= Written;
    }
}

void PlatformWriteStandardOutput(const char* pText)
{
    // The C runtime's own buffered copy of standard output goes first, so texts keep their order.
    fflush(stdout);
    WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), pText);
}

void PlatformWriteStandardError(const char* pText)
{
    WriteAll(GetStdHandle(STD_ERROR_HANDLE), pText);
}

void PlatformWriteDebugger(const char* pText)
{
    OutputDebugStringA(pText);
}

bool PlatformAppendToFile(const char* pName, const char* pText)
{
    HANDLE File = CreateFileA(pName, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return false;
    WriteAll(File, pText);
    CloseHandle(File);
    return true;
}
