// datafolders -- the folders a data file is looked for in when it is not found under its own name.
#include "datafolders.h"

#include "platformfiles.h"
#include "printmanager.h"

#include <cstdio>
#include <cstring>

Array<SimpleString> DataFolders::s_Folders;

// The test is the one the file stream makes: the path opens for reading, without waiting on a FIFO.
static bool Opens(const char* pPath)
{
    FILE* pFile = PlatformOpenStream(pPath, "rb");
    if (!pFile)
        return false;
    fclose(pFile);
    return true;
}

static bool IsSeparator(char Character)
{
    return Character == '/' || Character == '\\';
}

// A folder and a relative path joined by one slash, which every supported system accepts.
static SimpleString Join(const SimpleString& Folder, const char* pPath)
{
    const bool HasSeparator = Folder.Length() > 0 && IsSeparator(Folder.CStr()[Folder.Length() - 1]);
    return SimpleString::PrintF("%s%s%s", Folder.CStr(), HasSeparator ? "" : "/", pPath);
}

void DataFolders::Add(const char* pFolder)
{
    if (!pFolder || !pFolder[0])
        return;
    for (unsigned i = 0; i < s_Folders.Size(); ++i)
        if (strcmp(s_Folders[i].CStr(), pFolder) == 0)
            return;
    s_Folders.PushBack(SimpleString(pFolder));
}

void DataFolders::Clear()
{
    s_Folders.Clear();
}

bool DataFolders::IsRelative(const char* pPath)
{
    if (!pPath || !pPath[0])
        return false;
    const bool HasDrive = ((pPath[0] >= 'A' && pPath[0] <= 'Z') || (pPath[0] >= 'a' && pPath[0] <= 'z')) &&
                          pPath[1] == ':';
    return !IsSeparator(pPath[0]) && !HasDrive;
}

SimpleString DataFolders::Find(const char* pPath)
{
    if (!pPath)
        return SimpleString("");
    if (s_Folders.Size() == 0 || !IsRelative(pPath) || Opens(pPath))
        return SimpleString(pPath);
    for (unsigned i = 0; i < s_Folders.Size(); ++i)
    {
        SimpleString Candidate = Join(s_Folders[i], pPath);
        if (Opens(Candidate.CStr()))
            return Candidate;
    }

    // One line, however many folders: the print buffer holds any sensible list, and a longer one
    // is cut rather than split over several reports.
    char Places[PrintManager::kPrintBufferSize] = "the working directory";
    for (unsigned i = 0; i < s_Folders.Size(); ++i)
    {
        const size_t Used = strlen(Places);
        snprintf(Places + Used, sizeof(Places) - Used, ", %s", s_Folders[i].CStr());
    }
    if (PrintManager::GetInstance())
        PrintManager::GetInstance()->Print(nullptr, 0, "Looked for %s in: %s\n", pPath, Places);
    return SimpleString(pPath);
}
