// writeall -- writing bytes to a descriptor in full, safe inside signal handlers.
#include "writeall.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

size_t WriteUntilRefused(int Fd, const void* pBytes, size_t Count)
{
    const char* pNext = static_cast<const char*>(pBytes);
    size_t Done = 0;
    // With Count 0 the loop never runs, so nothing is written and errno keeps its old value.
    while (Done < Count)
    {
        const ssize_t Written = write(Fd, pNext + Done, Count - Done);
        if (Written > 0)
        {
            // If 10 bytes are asked for and 4 taken, the next write starts at offset 4 for 6.
            Done += size_t(Written);
            continue;
        }
        if (Written < 0 && errno == EINTR)
            continue;
        // write sets errno only on failure; a stale EAGAIN left here would make WriteWaiting poll
        // and retry.
        if (Written == 0)
            errno = 0;
        break;
    }
    return Done;
}

bool WriteAll(int Fd, const void* pBytes, size_t Count)
{
    return WriteUntilRefused(Fd, pBytes, Count) == Count;
}

bool WriteAllText(int Fd, const char* pText)
{
    return WriteAll(Fd, pText, strlen(pText));
}
