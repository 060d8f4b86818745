// standarderror -- muting descriptor 2 for the libraries, and the program's own writer of standard
// error, which goes around the mute.
#include "standarderror.h"

#include "platformsystem_local.h"
#include "writeall.h"

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

static std::mutex s_Lock;            // the three below, and every write of the program's own
static int s_MuteCount = 0;
static int s_SavedError = -1;        // standard error while muted; -1 when not muted or not saved

void MuteStandardError()
{
    std::lock_guard<std::mutex> Lock(s_Lock);
    if (s_MuteCount++ > 0)
        return;
    fflush(stderr);
    s_SavedError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int Null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (Null >= 0)
    {
        dup2(Null, STDERR_FILENO);
        close(Null);
    }
}

void RestoreStandardError()
{
    std::lock_guard<std::mutex> Lock(s_Lock);
    if (s_MuteCount == 0 || --s_MuteCount > 0 || s_SavedError < 0)
        return;
    fflush(stderr);
    dup2(s_SavedError, STDERR_FILENO);
    close(s_SavedError);
    s_SavedError = -1;
}

void PlatformWriteStandardError(const char* pText)
{
    std::lock_guard<std::mutex> Lock(s_Lock);
    WriteAllText(s_SavedError >= 0 ? s_SavedError : STDERR_FILENO, pText);
}
