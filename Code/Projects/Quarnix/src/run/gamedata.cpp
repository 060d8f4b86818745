// gamedata -- where the game looks for its sound files.
#include "gamedata.h"

#include "datafolders.h"
#include "simplestring.h"

#include <cstring>

static bool IsSeparator(char Character)
{
    return Character == '/' || Character == '\\';
}

// The length of a path's folder part: up to its last separator (kept when it is the root's), 0
// without one.
static size_t FolderLength(const char* pPath, size_t Length)
{
    while (Length > 0 && !IsSeparator(pPath[Length - 1]))
        --Length;
    if (Length > 1)
        --Length;
    return Length;
}

// The folder a relative path leads to from Folder, each leading "../" taking one name off the
// folder's end, so that the same folder reached two ways reads the same and is searched once.
static SimpleString FolderFrom(const char* pFolder, const char* pRelative)
{
    size_t Length = strlen(pFolder);
    while (strncmp(pRelative, "../", 3) == 0 && Length > 1 && !IsSeparator(pFolder[Length - 1]))
    {
        Length = FolderLength(pFolder, Length);
        pRelative += 3;
    }
    const bool NeedsSeparator = pRelative[0] && Length > 0 && !IsSeparator(pFolder[Length - 1]);
    return SimpleString::PrintF("%.*s%s%s", int(Length), pFolder, NeedsSeparator ? "/" : "", pRelative);
}

void AddGameDataFolders(const char* pDataDirSetting, const char* pProgramPath, const char* pDataFromProgram,
                        const char* pInstalledDataFolder)
{
    if (pDataDirSetting && pDataDirSetting[0])
    {
        DataFolders::Add(pDataDirSetting);
        return;
    }
    if (pProgramPath && pProgramPath[0])
    {
        const SimpleString ProgramFolder =
            SimpleString::PrintF("%.*s", int(FolderLength(pProgramPath, strlen(pProgramPath))), pProgramPath);
        DataFolders::Add(ProgramFolder.CStr());
        if (ProgramFolder.Length() > 0 && pDataFromProgram && pDataFromProgram[0])
            DataFolders::Add(FolderFrom(ProgramFolder.CStr(), pDataFromProgram).CStr());
    }
    DataFolders::Add(pInstalledDataFolder);
}
