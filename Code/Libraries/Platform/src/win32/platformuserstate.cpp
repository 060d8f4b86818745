// platformuserstate -- a player's state files on Windows, in %LOCALAPPDATA%\Quarnix: written to a
// temporary file in the same folder, flushed, then moved over the old file in one step.
#include "platformuserstate.h"

#include "platformfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <windows.h>

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
static bool StateFolder(char* pFolder, size_t FolderSize)
{
    const char* pLocal = getenv("LOCALAPPDATA");
    // snprintf returns the length the whole path needs, so a path that would be cut counts as no
    // folder; a negative result turns into a huge size_t and fails too.
    return pLocal && pLocal[0] &&
           size_t(snprintf(pFolder, FolderSize, "%s\\Quarnix", pLocal)) < FolderSize;
}

// The system's text for an error code, on one line.
static void DescribeError(DWORD Code, char* pText, unsigned TextSize)
{
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Code,
                        0, pText, TextSize, nullptr))
        snprintf(pText, TextSize, "error %lu", (unsigned long)Code);
    // System texts usually end in "\r\n": the '\r' still has a character after it and becomes a
    // space, while the final '\n' becomes the terminator. Breaks inside the text become spaces as
    // well.
    for (char* pAt = pText; *pAt; ++pAt)
        if (*pAt == '\r' || *pAt == '\n')
            *pAt = *(pAt + 1) ? ' ' : 0;
}

bool PlatformUserStateWhere(const char* pName, char* pWhere, unsigned WhereSize)
{
    char Folder[MAX_PATH];
    return StateFolder(Folder, sizeof(Folder)) &&
           size_t(snprintf(pWhere, WhereSize, "%s\\%s", Folder, pName)) < WhereSize;
}

EUserStateRead PlatformReadUserState(const char* pName, size_t Largest, char** ppBytes,
                                     size_t* pSize, char* pError, unsigned ErrorSize)
{
    char Path[MAX_PATH];
    // With no usable folder nothing can have been stored, so this reads as missing rather than
    // failed, and pError is left unwritten.
    if (!PlatformUserStateWhere(pName, Path, sizeof(Path)))
        return EUSR_Missing;
    *ppBytes = PlatformReadWholeFile(Path, Largest, pSize, pError, ErrorSize);
    if (*ppBytes)
        return EUSR_Read;
    // errno still has to be the one left by the read, so no call that may change it can go in
    // between.
    return errno == ENOENT ? EUSR_Missing : EUSR_Failed;
}

bool PlatformWriteUserState(const char* pName, const void* pBytes, size_t Size, char* pError,
                            unsigned ErrorSize)
{
    char Folder[MAX_PATH];
    char Path[MAX_PATH];
    char Temporary[MAX_PATH + 32];
    char Reason[256];
    if (!StateFolder(Folder, sizeof(Folder)) || !PlatformUserStateWhere(pName, Path, sizeof(Path)))
    {
        snprintf(pError, ErrorSize, "there is no folder to keep it in (LOCALAPPDATA is not set)");
        return false;
    }
    // The folder is there already on all but the first write, so that error is let through. Only
    // this last level is created, not its parents.
    if (!CreateDirectoryA(Folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    {
        DescribeError(GetLastError(), Reason, sizeof(Reason));
        snprintf(pError, ErrorSize, "cannot make the folder '%s': %s", Folder, Reason);
        return false;
    }

    // The process id keeps two running copies from writing the same temporary file: process 1234
    // writes Path plus ".1234.new". The suffix needs at most 15 characters, within the 32 spare
    // ones.
    snprintf(Temporary, sizeof(Temporary), "%s.%lu.new", Path,
             (unsigned long)GetCurrentProcessId());
    HANDLE File = CreateFileA(Temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File == INVALID_HANDLE_VALUE)
    {
        DescribeError(GetLastError(), Reason, sizeof(Reason));
        snprintf(pError, ErrorSize, "cannot create '%s': %s", Temporary, Reason);
        return false;
    }
    DWORD Written = 0;
    // The size is tested first because the DWORD cast would cut a larger one: 0x100000005 would
    // write 5 bytes. The flush comes before the move, so the new content reaches the disk before
    // it takes the old file's name.
    bool  Done = Size <= 0xFFFFFFFFu && WriteFile(File, pBytes, DWORD(Size), &Written, nullptr) &&
                Written == Size && FlushFileBuffers(File);
    // Saved now, since CloseHandle may overwrite the last error.
    DWORD Code = Done ? 0 : GetLastError();
    // CloseHandle stands first so that it runs after a failed write too. The file was opened
    // without sharing, so it has to be closed before it can be moved or deleted.
    if (!CloseHandle(File) && Done)
    {
        Done = false;
        Code = GetLastError();
    }
    // Until this move succeeds the old file is untouched, so each failure leaves the previous
    // state readable.
    if (Done && !MoveFileExA(Temporary, Path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        DescribeError(GetLastError(), Reason, sizeof(Reason));
        snprintf(pError, ErrorSize, "cannot put it in place: %s", Reason);
        DeleteFileA(Temporary);
        return false;
    }
    if (!Done)
    {
        DescribeError(Code, Reason, sizeof(Reason));
        snprintf(pError, ErrorSize, "cannot write it whole: %s",
                 Code ? Reason : "nothing more was taken");
        DeleteFileA(Temporary);
        return false;
    }
    return true;
}
