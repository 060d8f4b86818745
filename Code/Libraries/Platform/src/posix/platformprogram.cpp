// platformprogram -- the running program's file, as the kernel names it in /proc/self/exe.
#include "platformprogram.h"

#include <unistd.h>

// The link names the file that was started, with every symbolic link of the command resolved, so
// a program started through a link on the PATH still finds the folder it was installed in.
bool PlatformProgramPath(char* pPath, unsigned Size)
{
    if (!pPath || Size == 0)
        return false;
    pPath[0] = '\0';
    const ssize_t Length = readlink("/proc/self/exe", pPath, Size);
    if (Length <= 0 || size_t(Length) >= Size)   // a full buffer may hold a cut path
    {
        pPath[0] = '\0';
        return false;
    }
    pPath[Length] = '\0';
    return true;
}
