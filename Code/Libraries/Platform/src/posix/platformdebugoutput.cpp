// platformdebugoutput -- the default writers of standard output and debugger output on POSIX,
// where no debugger has an output channel of its own.
#include "platformsystem_local.h"

#include "writeall.h"

#include <fcntl.h>
#include <unistd.h>

void PlatformWriteStandardOutput(const char* pText)
{
    WriteAllText(STDOUT_FILENO, pText);
}

void PlatformWriteStandardError(const char* pText)
{
    WriteAllText(STDERR_FILENO, pText);
}

// No POSIX debugger has an output channel of its own; the log file or standard error carries
// the text.
void PlatformWriteDebugger(const char*)
{
}

bool PlatformAppendToFile(const char* pName, const char* pText)
{
    int File = open(pName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (File < 0)
        return false;
    WriteAllText(File, pText);
    close(File);
    return true;
}
