// platformuserstate -- a player's state files on POSIX, in the XDG state folder: written to a
// temporary file in the same folder, flushed to the disk, then renamed over the old file.
#include "platformuserstate.h"

#include "platformfiles.h"
#include "writeall.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
// The folder of the game's state: $XDG_STATE_HOME/quarnix, else $HOME/.local/state/quarnix. A
// relative XDG_STATE_HOME is not a valid setting and is passed over, as the XDG rules say.
static bool StateFolder(char* pFolder, size_t FolderSize)
{
    const char* pStateHome = getenv("XDG_STATE_HOME");
    if (pStateHome && pStateHome[0] == '/')
        return size_t(snprintf(pFolder, FolderSize, "%s/quarnix", pStateHome)) < FolderSize;
    const char* pHome = getenv("HOME");
    if (pHome && pHome[0])
        return size_t(snprintf(pFolder, FolderSize, "%s/.local/state/quarnix", pHome)) < FolderSize;
    return false;
}

// Makes the folder and any missing parents, private to the user as the XDG rules ask; true when it
// is there as a folder.
static bool MakeFolders(const char* pFolder, char* pError, unsigned ErrorSize)
{
    char Path[4096];
    snprintf(Path, sizeof(Path), "%s", pFolder);
    for (char* pAt = Path + 1;; ++pAt)
    {
        const bool End = *pAt == 0;
        if (*pAt != '/' && !End)
            continue;
        *pAt = 0;
        if (mkdir(Path, 0700) != 0 && errno != EEXIST)
        {
            snprintf(pError, ErrorSize, "cannot make the folder '%s': %s", Path, strerror(errno));
            return false;
        }
        if (End)
            break;
        *pAt = '/';
    }
    struct stat Status = {};
    if (stat(pFolder, &Status) != 0 || !S_ISDIR(Status.st_mode))
    {
        snprintf(pError, ErrorSize, "'%s' is not a folder", pFolder);
        return false;
    }
    return true;
}

bool PlatformUserStateWhere(const char* pName, char* pWhere, unsigned WhereSize)
{
    char Folder[4096];
    return StateFolder(Folder, sizeof(Folder)) &&
           size_t(snprintf(pWhere, WhereSize, "%s/%s", Folder, pName)) < WhereSize;
}

EUserStateRead PlatformReadUserState(const char* pName, size_t Largest, char** ppBytes,
                                     size_t* pSize, char* pError, unsigned ErrorSize)
{
    char Path[4096];
    if (!PlatformUserStateWhere(pName, Path, sizeof(Path)))
        return EUSR_Missing;
    *ppBytes = PlatformReadWholeFile(Path, Largest, pSize, pError, ErrorSize);
    if (*ppBytes)
        return EUSR_Read;
    return errno == ENOENT ? EUSR_Missing : EUSR_Failed;
}

bool PlatformWriteUserState(const char* pName, const void* pBytes, size_t Size, char* pError,
                            unsigned ErrorSize)
{
    char Folder[4096];
    char Path[4096];
    char Temporary[4200];
    if (!StateFolder(Folder, sizeof(Folder)) || !PlatformUserStateWhere(pName, Path, sizeof(Path)))
    {
        snprintf(pError, ErrorSize, "there is no home folder to keep it in (HOME is not set)");
        return false;
    }
    if (!MakeFolders(Folder, pError, ErrorSize))
        return false;

    // A name of this process's own, so two games ending at once never write into one file.
    snprintf(Temporary, sizeof(Temporary), "%s.%ld.new", Path, long(getpid()));
    const int Fd = open(Temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Fd < 0)
    {
        snprintf(pError, ErrorSize, "cannot create '%s': %s", Temporary, strerror(errno));
        return false;
    }
    bool Done = WriteAll(Fd, pBytes, Size);
    int  Reason = Done ? 0 : errno;
    if (Done && fsync(Fd) != 0)
    {
        Done = false;
        Reason = errno;
    }
    if (close(Fd) != 0 && Done)
    {
        Done = false;
        Reason = errno;
    }
    if (Done && rename(Temporary, Path) != 0)
    {
        snprintf(pError, ErrorSize, "cannot put it in place: %s", strerror(errno));
        unlink(Temporary);
        return false;
    }
    if (!Done)
    {
        snprintf(pError, ErrorSize, "cannot write it whole: %s",
                 Reason ? strerror(Reason) : "nothing more was taken");
        unlink(Temporary);
        return false;
    }
    return true;
}
