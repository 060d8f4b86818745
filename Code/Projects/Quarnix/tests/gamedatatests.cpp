// gamedatatests -- the folders the game's sounds are looked for in, from the setting, the
// program's path and the install layout.
#include "datafolders.h"
#include "gamedata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Copies the shared static list in its search order into owned strings, so that a comparison with
// the expected vector goes by text, not by pointer, and a mismatch prints readably.
std::vector<std::string> Folders()
{
    std::vector<std::string> Result;
    for (unsigned i = 0; i < DataFolders::s_Folders.Size(); ++i)
        Result.push_back(DataFolders::s_Folders[i].CStr());
    return Result;
}

} // namespace

// The setting replaces the program's guesses; without it come the program's folder, the data
// folder reached from there and the installed one, each once.
TEST(GameData, FolderOrder)
{
    struct SCase
    {
        const char*              m_Name;
        const char*              m_Setting;
        // Null stands for an unknown program path: nothing can then be derived from it, and just
        // the installed folder is left.
        const char*              m_Program;
        // Relative to the program's folder, with each ".." folded away: "/tmp/root/usr/games" and
        // "../share/games/quarnix" give "/tmp/root/usr/share/games/quarnix". Where the result
        // equals m_Installed, as for "/usr/bin", it is expected once; an empty string adds no
        // folder of its own.
        const char*              m_FromProgram;
        const char*              m_Installed;
        std::vector<std::string> m_Folders;
    };
    const SCase Cases[] = {
        {"the setting alone", "/home/me/sounds", "/usr/bin/quarnix", "../share/games/quarnix",
         "/usr/share/games/quarnix", {"/home/me/sounds"}},
        {"installed where it was built for", nullptr, "/usr/bin/quarnix", "../share/games/quarnix",
         "/usr/share/games/quarnix", {"/usr/bin", "/usr/share/games/quarnix"}},
        {"an empty setting counts as none", "", "/usr/bin/quarnix", "../share/games/quarnix",
         "/usr/share/games/quarnix", {"/usr/bin", "/usr/share/games/quarnix"}},
        {"installed elsewhere", nullptr, "/tmp/root/usr/games/quarnix", "../share/games/quarnix",
         "/usr/share/games/quarnix", {"/tmp/root/usr/games", "/tmp/root/usr/share/games/quarnix", "/usr/share/games/quarnix"}},
        {"two levels up", nullptr, "/opt/quarnix/bin/x86_64/quarnix", "../../share",
         "/usr/local/share/games/quarnix", {"/opt/quarnix/bin/x86_64", "/opt/quarnix/share", "/usr/local/share/games/quarnix"}},
        {"the program's path unknown", nullptr, nullptr, "../share/games/quarnix", "/usr/share/games/quarnix",
         {"/usr/share/games/quarnix"}},
        {"a Windows folder, sounds beside the program", nullptr, "C:\\Games\\Quarnix\\quarnix.exe", "",
         "C:/Program Files/Quarnix/bin", {"C:\\Games\\Quarnix", "C:/Program Files/Quarnix/bin"}},
        {"a program in the root folder", nullptr, "/quarnix", "share", "/usr/share/games/quarnix",
         {"/", "/share", "/usr/share/games/quarnix"}},
    };
    for (const SCase& Case : Cases)
    {
        // The list is static and outlives each case, so folders left from an earlier one would
        // show up in this result.
        DataFolders::Clear();
        AddGameDataFolders(Case.m_Setting, Case.m_Program, Case.m_FromProgram, Case.m_Installed);
        // Vector equality checks order and count as well as the names; EXPECT lets the remaining
        // cases run after a mismatch.
        EXPECT_EQ(Folders(), Case.m_Folders) << Case.m_Name;
    }
    // Leaves no folders behind for later tests in the same process.
    DataFolders::Clear();
}
