// platformuserstatetests -- a player's state files on POSIX: where they are kept (XDG_STATE_HOME,
// else the home folder), reading back, and writes that replace a file whole or leave the old one
// untouched: a disk that fills part-way through, a read-only home.
#include "platformuserstate.h"
#include "scopedvariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

class PlatformUserState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char Template[] = "/tmp/quarnix-userstate-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        m_Directory = Template;
        m_Home.reset(new ScopedVariable("HOME", (m_Directory + "/home").c_str()));
        m_StateHome.reset(new ScopedVariable("XDG_STATE_HOME", nullptr));
    }
    void TearDown() override
    {
        m_StateHome.reset();
        m_Home.reset();
        if (!m_Disk.empty())
            std::system(("umount '" + m_Disk + "' 2>/dev/null").c_str());
        std::system(("rm -rf '" + m_Directory + "'").c_str());
    }

    // A tmpfs of this size mounted on a new folder (only root can); false when it cannot be.
    bool MountDisk(const std::string& Name, int Kilobytes, const char* pOptions = "")
    {
        const std::string Folder = m_Directory + "/" + Name;
        mkdir(Folder.c_str(), 0755);
        const std::string Command = "mount -t tmpfs -o size=" + std::to_string(Kilobytes) + "k" +
                                    pOptions + " tmpfs '" + Folder + "' 2>/dev/null";
        if (geteuid() != 0 || std::system(Command.c_str()) != 0)
            return false;
        m_Disk = Folder;
        return true;
    }

    static std::string Contents(const std::string& Path)
    {
        std::ifstream     File(Path, std::ios::binary);
        std::stringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }

    // The names in a folder, one per line, sorted.
    static std::string Listing(const std::string& Folder)
    {
        std::string Names;
        FILE*       pList = popen(("ls -A '" + Folder + "' 2>/dev/null").c_str(), "r");
        char        Line[512];
        while (pList && fgets(Line, sizeof(Line), pList))
            Names += Line;
        if (pList)
            pclose(pList);
        return Names;
    }

    static std::string Read(const char* pName, EUserStateRead* pResult)
    {
        char*  pBytes = nullptr;
        size_t Size = 0;
        char   Error[256] = "";
        *pResult = PlatformReadUserState(pName, 1 << 20, &pBytes, &Size, Error, sizeof(Error));
        if (*pResult != EUSR_Read)
            return Error;
        const std::string Bytes(pBytes, Size);
        delete[] pBytes;
        return Bytes;
    }

    std::string m_Directory;
    std::string m_Disk;   // the mounted small disk, empty when none
    // The case's home, and no XDG_STATE_HOME, until the case ends.
    std::unique_ptr<ScopedVariable> m_Home;
    std::unique_ptr<ScopedVariable> m_StateHome;
};

}   // namespace

// The place: an absolute XDG_STATE_HOME, else the home folder's .local/state (a relative
// XDG_STATE_HOME is not valid and is passed over); without either there is none.
TEST_F(PlatformUserState, KeepsFilesInTheStateFolder)
{
    char Where[512];
    ASSERT_TRUE(PlatformUserStateWhere("best", Where, sizeof(Where)));
    EXPECT_EQ(std::string(Where), m_Directory + "/home/.local/state/quarnix/best");
    setenv("XDG_STATE_HOME", "relative/state", 1);
    ASSERT_TRUE(PlatformUserStateWhere("best", Where, sizeof(Where)));
    EXPECT_EQ(std::string(Where), m_Directory + "/home/.local/state/quarnix/best");
    setenv("XDG_STATE_HOME", (m_Directory + "/state").c_str(), 1);
    ASSERT_TRUE(PlatformUserStateWhere("best", Where, sizeof(Where)));
    EXPECT_EQ(std::string(Where), m_Directory + "/state/quarnix/best");

    unsetenv("XDG_STATE_HOME");
    unsetenv("HOME");
    EXPECT_FALSE(PlatformUserStateWhere("best", Where, sizeof(Where)));
    EUserStateRead Result;
    Read("best", &Result);
    EXPECT_EQ(Result, EUSR_Missing);
    char Error[256] = "";
    EXPECT_FALSE(PlatformWriteUserState("best", "x", 1, Error, sizeof(Error)));
    EXPECT_NE(std::string(Error).find("no home folder"), std::string::npos) << Error;
}

// Nothing is there at first; the first write makes the folders (private to the user), a second
// replaces the bytes whole, and no temporary file is left beside it. Something that is not a
// regular file in the file's place cannot be read.
TEST_F(PlatformUserState, WritesWholeAndReadsBack)
{
    EUserStateRead Result;
    Read("best", &Result);
    EXPECT_EQ(Result, EUSR_Missing);

    char Error[256] = "";
    ASSERT_TRUE(PlatformWriteUserState("best", "first and longer\n", 17, Error, sizeof(Error)))
        << Error;
    ASSERT_TRUE(PlatformWriteUserState("best", "second\n", 7, Error, sizeof(Error))) << Error;
    EXPECT_EQ(Read("best", &Result), "second\n");
    EXPECT_EQ(Result, EUSR_Read);
    const std::string Folder = m_Directory + "/home/.local/state/quarnix";
    EXPECT_EQ(Listing(Folder), "best\n");
    struct stat Status = {};
    ASSERT_EQ(stat(Folder.c_str(), &Status), 0);
    EXPECT_EQ(Status.st_mode & 0777, 0700u);

    ASSERT_EQ(mkdir((Folder + "/other").c_str(), 0700), 0);
    const std::string Reason = Read("other", &Result);
    EXPECT_EQ(Result, EUSR_Failed);
    EXPECT_NE(Reason.find("directory"), std::string::npos) << Reason;
}

// A disk that fills part-way through the write: the write fails with the system's reason, the old
// file is untouched and the part written is removed.
TEST_F(PlatformUserState, KeepsTheOldFileWhenTheDiskFills)
{
    if (!MountDisk("disk", 64))
        GTEST_SKIP() << "filling a disk needs a small tmpfs, which only root can mount";
    setenv("XDG_STATE_HOME", m_Disk.c_str(), 1);
    char Error[256] = "";
    ASSERT_TRUE(PlatformWriteUserState("best", "old results\n", 12, Error, sizeof(Error))) << Error;
    // Leave about 16 KB free, then write 40 KB.
    std::system(("dd if=/dev/zero of='" + m_Disk + "/filler' bs=4k count=10 2>/dev/null").c_str());
    const std::string Large(40 * 1024, 'x');
    EXPECT_FALSE(PlatformWriteUserState("best", Large.data(), Large.size(), Error, sizeof(Error)));
    EXPECT_NE(std::string(Error).find("No space left on device"), std::string::npos) << Error;
    EUserStateRead Result;
    EXPECT_EQ(Read("best", &Result), "old results\n");
    EXPECT_EQ(Listing(m_Disk + "/quarnix"), "best\n");
}

// A home that cannot be written: the folder cannot be made, or the file cannot be created in it;
// each failure names its reason and nothing changes.
TEST_F(PlatformUserState, ReportsAReadOnlyHome)
{
    const std::string Home = m_Directory + "/home";
    if (geteuid() == 0)
    {
        if (!MountDisk("home", 64, ",ro"))
            GTEST_SKIP()
                << "a read-only home for root needs a read-only tmpfs, which could not be mounted";
        setenv("HOME", m_Disk.c_str(), 1);
    }
    else
    {
        ASSERT_EQ(mkdir(Home.c_str(), 0500), 0);
    }
    char Error[256] = "";
    EXPECT_FALSE(PlatformWriteUserState("best", "results\n", 8, Error, sizeof(Error)));
    EXPECT_NE(std::string(Error).find("cannot make the folder"), std::string::npos) << Error;
    const std::string Reason = Error;
    EXPECT_TRUE(Reason.find("Read-only file system") != std::string::npos ||
                Reason.find("Permission denied") != std::string::npos)
        << Reason;
}
