// platformfiles -- reading a whole regular file, the same on every platform once it is open.
#include "platformfiles.h"

#include <cerrno>
#include <cstring>
#include <new>

// The bytes of an open regular file, at most Largest of them, plus a 0; null with a reason.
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
    char* pBytes = new (std::nothrow) char[size_t(Length) + 1];
    if (!pBytes)
    {
        snprintf(pError, ErrorSize, "there is no memory for its %ld bytes", Length);
        return nullptr;
    }
    // A file that shrinks while it is read yields what it still holds.
    const size_t Read = fread(pBytes, 1, size_t(Length), pFile);
    if (ferror(pFile))
    {
        snprintf(pError, ErrorSize, "cannot read it: %s", strerror(errno));
        delete[] pBytes;
        return nullptr;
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
