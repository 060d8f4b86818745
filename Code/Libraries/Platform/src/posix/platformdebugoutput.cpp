// platformdebugoutput -- the default writers of standard output and debugger output on POSIX,
// where no debugger has an output channel of its own.
#include "platformsystem_local.h"

#include "writeall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void PlatformWriteStandardOutput(const char* pText)
{
    WriteAllText(STDOUT_FILENO, pText);
}

// No POSIX debugger has an output channel of its own; the log file or standard error carries
// the text.
void PlatformWriteDebugger(const char*)
{
}

// The log is opened without waiting and refused when it is a FIFO or a socket: the frame loop
// writes to it, and nothing may hold the game until another program reads.
bool PlatformAppendToFile(const char* pName, const char* pText)
{
    int File = open(pName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (File < 0)
        return false;
    struct stat Status;
    if (fstat(File, &Status) != 0 || S_ISFIFO(Status.st_mode) || S_ISSOCK(Status.st_mode))
    {
        close(File);
        return false;
    }
    fcntl(File, F_SETFL, fcntl(File, F_GETFL) & ~O_NONBLOCK);
    WriteAllText(File, pText);
    close(File);
    return true;
}
