// platformfiles -- opening, checking and writing files on Windows, through the C runtime for the
// bytes and the file system's own identity (volume and file index) to tell one file from another.
#include "platformfiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

// A program started without standard handles has runtime descriptors 0 to 2 that name nothing;
// the next file opened must not take one of them.
void PlatformOpenStandardFiles()
{
    for (int Fd = 0; Fd <= 2; ++Fd)
    {
        if (_get_osfhandle(Fd) != -1)
            continue;
        const int Null = _open("NUL", Fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (Null >= 0 && Null != Fd)
        {
            _dup2(Null, Fd);
            _close(Null);
        }
    }
}

// Windows raises no signal for a failed write.
void PlatformFailWritesWithoutSignals()
{
}

// Windows has no FIFOs in the file system: the C library's own open never waits there.
FILE* PlatformOpenStream(const char* pPath, const char* pMode)
{
    return fopen(pPath, pMode);
}

FILE* PlatformOpenRegularFile(const char* pPath, char* pError, unsigned ErrorSize)
{
    struct _stat64 Status;
    if (_stat64(pPath, &Status) != 0)
    {
        snprintf(pError, ErrorSize, "cannot open it: %s", strerror(errno));
        return nullptr;
    }
    if ((Status.st_mode & _S_IFMT) != _S_IFREG)
    {
        snprintf(pError, ErrorSize, (Status.st_mode & _S_IFMT) == _S_IFDIR ? "it is a directory" : "it is not a regular file");
        errno = 0;
        return nullptr;
    }
    FILE* pFile = fopen(pPath, "rb");
    if (!pFile)
        snprintf(pError, ErrorSize, "cannot open it: %s", strerror(errno));
    return pFile;
}

// An existing file is checked for writing untouched; a missing one is created and removed again.
bool PlatformCheckOutputFile(const char* pPath, char* pError, unsigned ErrorSize)
{
    struct _stat64 Status;
    if (_stat64(pPath, &Status) == 0)
    {
        if ((Status.st_mode & _S_IFMT) == _S_IFDIR)
        {
            snprintf(pError, ErrorSize, "it is a directory");
            return false;
        }
        if (_access(pPath, 2) != 0)
        {
            snprintf(pError, ErrorSize, "cannot write it: %s", strerror(errno));
            return false;
        }
        return true;
    }
    const int Fd = _open(pPath, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (Fd < 0)
    {
        snprintf(pError, ErrorSize, "cannot write it: %s", strerror(errno));
        return false;
    }
    _close(Fd);
    _unlink(pPath);
    return true;
}

bool PlatformWriteWholeFile(const char* pPath, const void* pBytes, size_t Size, char* pError, unsigned ErrorSize)
{
    FILE* pFile = fopen(pPath, "wb");
    if (!pFile)
    {
        snprintf(pError, ErrorSize, "cannot create it: %s", strerror(errno));
        return false;
    }
    const bool Written = fwrite(pBytes, 1, Size, pFile) == Size && fflush(pFile) == 0;
    const int WriteError = errno;
    const bool Closed = fclose(pFile) == 0;
    if (!Written || !Closed)
    {
        snprintf(pError, ErrorSize, "cannot write it whole: %s", strerror(!Written ? WriteError : errno));
        return false;
    }
    return true;
}

// The volume serial number and file index of an existing file; false when it cannot be opened.
static bool GetFileIdentity(const char* pPath, BY_HANDLE_FILE_INFORMATION* pInformation)
{
    HANDLE File = CreateFileA(pPath, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return false;
    const bool Known = GetFileInformationByHandle(File, pInformation) != 0;
    CloseHandle(File);
    return Known;
}

bool PlatformIsSameFile(const char* pPath1, const char* pPath2)
{
    BY_HANDLE_FILE_INFORMATION Information1, Information2;
    return GetFileIdentity(pPath1, &Information1) && GetFileIdentity(pPath2, &Information2) &&
           Information1.dwVolumeSerialNumber == Information2.dwVolumeSerialNumber &&
           Information1.nFileIndexHigh == Information2.nFileIndexHigh &&
           Information1.nFileIndexLow == Information2.nFileIndexLow;
}

// A file that does not exist yet is told by its full name, compared as the file system does,
// without regard to case; a device (NUL, CON: full names under \\.\) is never one output.
bool PlatformIsOneOutput(const char* pPath1, const char* pPath2)
{
    char Full1[MAX_PATH], Full2[MAX_PATH];
    const DWORD Length1 = GetFullPathNameA(pPath1, MAX_PATH, Full1, nullptr);
    const DWORD Length2 = GetFullPathNameA(pPath2, MAX_PATH, Full2, nullptr);
    if (Length1 == 0 || Length1 >= MAX_PATH || Length2 == 0 || Length2 >= MAX_PATH ||
        strncmp(Full1, "\\\\.\\", 4) == 0 || strncmp(Full2, "\\\\.\\", 4) == 0)
        return false;
    BY_HANDLE_FILE_INFORMATION Information1, Information2;
    const bool Known1 = GetFileIdentity(pPath1, &Information1);
    const bool Known2 = GetFileIdentity(pPath2, &Information2);
    if (Known1 || Known2)
        return Known1 && Known2 && Information1.dwVolumeSerialNumber == Information2.dwVolumeSerialNumber &&
               Information1.nFileIndexHigh == Information2.nFileIndexHigh &&
               Information1.nFileIndexLow == Information2.nFileIndexLow;
    return _stricmp(Full1, Full2) == 0;
}
