// platformfiles -- reading a whole regular file, the same on every platform once it is open.
#include "platformfiles.h"

#include <cerrno>
#include <cstring>
#include <new>

// The bytes of an open regular file, at most Largest of them, plus a 0; null with a reason. The
// size the file system gives is only where the reading starts: a file of /proc says 0 and holds
// more, and a file that shrinks while it is read yields what it still holds.
static char* ReadOpenFile(FILE* pFile, size_t Largest, size_t* pSize, char* pError, unsigned ErrorSize)
{
    long Length = -1;
    if (fseek(pFile, 0, SEEK_END) == 0)
        Length = ftell(pFile);
    if (Length < 0 || fseek(pFile, 0, SEEK_SET) != 0)
    {
        snprintf(pError, ErrorSize, "cannot read it: %s", strerror(errno));
        return nullptr;
    }
    if (size_t(Length) > Largest)
    {
        snprintf(pError, ErrorSize, "it is too large (%ld bytes; at most %zu)", Length, Largest);
        return nullptr;
    }
    size_t Capacity = size_t(Length) + 1;   // room for one byte more, which tells the end
    size_t Read = 0;
    char* pBytes = nullptr;
    for (;;)
    {
        char* pLarger = new (std::nothrow) char[Capacity + 1];
        if (!pLarger)
        {
            snprintf(pError, ErrorSize, "there is no memory for its %zu bytes", Capacity);
            delete[] pBytes;
            return nullptr;
        }
        if (pBytes)
            memcpy(pLarger, pBytes, Read);
        delete[] pBytes;
        pBytes = pLarger;
        Read += fread(pBytes + Read, 1, Capacity - Read, pFile);
        if (ferror(pFile))
        {
            snprintf(pError, ErrorSize, "cannot read it: %s", strerror(errno));
            delete[] pBytes;
            return nullptr;
        }
        if (Read < Capacity)
            break;
        if (Read > Largest)
        {
            snprintf(pError, ErrorSize, "it is too large (more than %zu bytes)", Largest);
            delete[] pBytes;
            return nullptr;
        }
        Capacity = Capacity * 2 < Largest + 1 ? Capacity * 2 : Largest + 1;
    }
    pBytes[Read] = 0;
    *pSize = Read;
    return pBytes;
}

char* PlatformReadWholeFile(const char* pPath, size_t Largest, size_t* pSize, char* pError, unsigned ErrorSize)
{
    FILE* pFile = PlatformOpenRegularFile(pPath, pError, ErrorSize);
    if (!pFile)
        return nullptr;
    char* pBytes = ReadOpenFile(pFile, Largest, pSize, pError, ErrorSize);
    fclose(pFile);
    if (!pBytes)
        errno = 0;
    return pBytes;
}
