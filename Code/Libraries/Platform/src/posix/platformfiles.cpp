// platformfiles -- opening, checking and writing files on POSIX: descriptors opened without
// waiting, regular files told by fstat, files identified by device and inode.
#include "platformfiles.h"

#include "writeall.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What a file that is not regular is, for the reason given when it is refused.
static const char* DescribeKind(mode_t Mode)
{
    if (S_ISDIR(Mode))
        return "it is a directory";
    if (S_ISFIFO(Mode))
        return "it is a FIFO, not a regular file";
    if (S_ISSOCK(Mode))
        return "it is a socket, not a regular file";
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return "it is a device, not a regular file";
    return "it is not a regular file";
}

// A descriptor opened without waiting (a FIFO's open waits for its other end otherwise), then made
// blocking again so that reads and writes of a regular file or device behave as usual.
static int OpenWithoutWaiting(const char* pPath, int Flags)
{
    const int Fd = open(pPath, Flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (Fd >= 0)
        fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
    return Fd;
}

// The name a missing file is created under: a symbolic link that names no file yet is followed to
// the name it holds (relative to the link's folder), as creating through the link does. False when
// the chain is too long or a name does not fit.
static bool FindNameToCreate(const char* pPath, char (&Name)[PATH_MAX])
{
    if (strlen(pPath) >= sizeof(Name))
        return false;
    strcpy(Name, pPath);
    for (int Links = 0; Links < 40; ++Links)
    {
        struct stat Status;
        if (lstat(Name, &Status) != 0 || !S_ISLNK(Status.st_mode))
            return true;
        char Target[PATH_MAX];
        const ssize_t Length = readlink(Name, Target, sizeof(Target) - 1);
        if (Length <= 0)
            return false;
        Target[Length] = 0;
        char* pSlash = strrchr(Name, '/');
        const size_t Folder = Target[0] == '/' || !pSlash ? 0 : size_t(pSlash - Name) + 1;
        if (Folder + size_t(Length) >= sizeof(Name))
            return false;
        memcpy(Name + Folder, Target, size_t(Length) + 1);
    }
    return false;
}

// Without open descriptors 0, 1 and 2 the next file opened would take one of them, and every
// report meant for standard output or error would be written into it.
void PlatformOpenStandardFiles()
{
    for (int Fd = STDIN_FILENO; Fd <= STDERR_FILENO; ++Fd)
    {
        if (fcntl(Fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int Null = open("/dev/null", Fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (Null >= 0 && Null != Fd)
        {
            dup2(Null, Fd);
            close(Null);
        }
    }
}

// Such a write is reported as every failed write is, and what is still to be written (the other
// files, the repair of a cut recording) is written, where the signals' default would end the
// process on the spot.
void PlatformFailWritesWithoutSignals()
{
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

// The C library's modes as open flags; reads stay non-blocking, so that a FIFO without a writer
// gives end of file at once instead of holding the reader.
FILE* PlatformOpenStream(const char* pPath, const char* pMode)
{
    const bool Reading = pMode[0] == 'r';
    const int Flags = Reading ? O_RDONLY : O_WRONLY | O_CREAT | (pMode[0] == 'a' ? O_APPEND : O_TRUNC);
    const int Fd = open(pPath, Flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (Fd < 0)
        return nullptr;
    if (!Reading)
        fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
    FILE* pFile = fdopen(Fd, pMode);
    if (!pFile)
        close(Fd);
    return pFile;
}

FILE* PlatformOpenRegularFile(const char* pPath, char* pError, unsigned ErrorSize)
{
    const int Fd = OpenWithoutWaiting(pPath, O_RDONLY);
    if (Fd < 0)
    {
        snprintf(pError, ErrorSize, "cannot open it: %s", strerror(errno));
        return nullptr;
    }
    struct stat Status = {};
    if (fstat(Fd, &Status) != 0 || !S_ISREG(Status.st_mode))
    {
        snprintf(pError, ErrorSize, "%s", DescribeKind(Status.st_mode));
        close(Fd);
        errno = 0;
        return nullptr;
    }
    FILE* pFile = fdopen(Fd, "rb");
    if (!pFile)
    {
        snprintf(pError, ErrorSize, "cannot open it: %s", strerror(errno));
        close(Fd);
    }
    return pFile;
}

// An existing file is opened for writing and closed untouched; a missing one is created and
// removed again, which is the one sure test that it can be.
bool PlatformCheckOutputFile(const char* pPath, char* pError, unsigned ErrorSize)
{
    int Fd = OpenWithoutWaiting(pPath, O_WRONLY);
    if (Fd >= 0)
    {
        close(Fd);
        return true;
    }
    char Name[PATH_MAX];
    if (errno == ENOENT && FindNameToCreate(pPath, Name))
    {
        Fd = OpenWithoutWaiting(Name, O_WRONLY | O_CREAT | O_EXCL);
        if (Fd >= 0)
        {
            close(Fd);
            unlink(Name);
            return true;
        }
    }
    if (errno == ENXIO)
        snprintf(pError, ErrorSize, "it is a FIFO that nothing reads");
    else
        snprintf(pError, ErrorSize, "cannot write it: %s", strerror(errno));
    return false;
}

bool PlatformWriteWholeFile(const char* pPath, const void* pBytes, size_t Size, char* pError, unsigned ErrorSize)
{
    const int Fd = OpenWithoutWaiting(pPath, O_WRONLY | O_CREAT | O_TRUNC);
    if (Fd < 0)
    {
        snprintf(pError, ErrorSize, "cannot create it: %s", strerror(errno));
        return false;
    }
    const bool Written = WriteAll(Fd, pBytes, Size);
    const int WriteError = errno;
    const bool Closed = close(Fd) == 0;
    if (!Written || !Closed)
    {
        const int Reason = !Written ? WriteError : errno;
        snprintf(pError, ErrorSize, "cannot write it whole: %s", Reason ? strerror(Reason) : "nothing more was taken");
        return false;
    }
    return true;
}

bool PlatformIsSameFile(const char* pPath1, const char* pPath2)
{
    struct stat Status1, Status2;
    return stat(pPath1, &Status1) == 0 && stat(pPath2, &Status2) == 0 && Status1.st_dev == Status2.st_dev &&
           Status1.st_ino == Status2.st_ino;
}

// A missing file is told by the folder it would be created in (its device and inode) and its name
// there.
static bool IsOneNameToCreate(const char* pPath1, const char* pPath2)
{
    char Name1[PATH_MAX], Name2[PATH_MAX];
    if (!FindNameToCreate(pPath1, Name1) || !FindNameToCreate(pPath2, Name2))
        return false;
    char* pSlash1 = strrchr(Name1, '/');
    char* pSlash2 = strrchr(Name2, '/');
    const char* pLast1 = pSlash1 ? pSlash1 + 1 : Name1;
    const char* pLast2 = pSlash2 ? pSlash2 + 1 : Name2;
    if (strcmp(pLast1, pLast2) != 0)
        return false;
    if (pSlash1)
        pSlash1[1] = 0;   // the folder with its slash: "/" stays the root
    if (pSlash2)
        pSlash2[1] = 0;
    struct stat Folder1, Folder2;
    return stat(pSlash1 ? Name1 : ".", &Folder1) == 0 && stat(pSlash2 ? Name2 : ".", &Folder2) == 0 &&
           Folder1.st_dev == Folder2.st_dev && Folder1.st_ino == Folder2.st_ino;
}

bool PlatformIsOneOutput(const char* pPath1, const char* pPath2)
{
    struct stat Status1, Status2;
    const bool Exists1 = stat(pPath1, &Status1) == 0;
    const bool Exists2 = stat(pPath2, &Status2) == 0;
    if (Exists1 && Exists2)
        return Status1.st_dev == Status2.st_dev && Status1.st_ino == Status2.st_ino && !S_ISCHR(Status1.st_mode);
    return !Exists1 && !Exists2 && IsOneNameToCreate(pPath1, pPath2);
}
