// platformprogram -- the running program's file, as GetModuleFileNameA names it.
#include "platformprogram.h"

#include <windows.h>

// GetModuleFileNameA fills the buffer to the brim with a cut path when it is too small, so a
// result that fills it counts as unknown.
bool PlatformProgramPath(char* pPath, unsigned Size)
{
    if (!pPath || Size == 0)
        return false;
    const DWORD Length = GetModuleFileNameA(nullptr, pPath, DWORD(Size));
    if (Length == 0 || Length >= Size)
    {
        pPath[0] = '\0';
        return false;
    }
    return true;
}
