// datafolderstests -- where a relative data path is looked for, in which order, and the line that
// names the places tried when it is found nowhere; the package stream opening through them.
#include "datafolders.h"
#include "packstream.h"
#include "reportcapture.h"
#include "streamtestsupport.h"

#include <string>
#include <unistd.h>

namespace
{

// A scratch tree with the working directory in "work" and two data folders beside it; the
// working directory and the folder list are put back afterwards.
class DataFoldersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(m_Previous, sizeof(m_Previous)), nullptr);
        // Source paths are found from the build's directory, so before leaving it.
        m_MissingReport = ExpectedReport("m_TheFile", "", "FileStream::FileStream",
                                         CoreSourcePath("filestream.cpp").c_str(), 33);
        for (const char* pFolder : {"work", "first", "second"})
            std::filesystem::create_directory(m_Scratch.Path(pFolder));
        ASSERT_EQ(chdir(m_Scratch.Path("work").c_str()), 0);
        DataFolders::Clear();
    }

    void TearDown() override
    {
        DataFolders::Clear();
        EXPECT_EQ(chdir(m_Previous), 0);
    }

    std::string Folder(const char* pName) const { return m_Scratch.Path(pName); }

    ScratchDirectory m_Scratch;
    char             m_Previous[4096] = "";
    std::string      m_MissingReport;   // the file stream's check on a file that does not open
};

} // namespace

// The working directory comes first, then the folders in the order they were added; a folder
// given with a trailing slash gets no second one.
TEST_F(DataFoldersTest, SearchOrder)
{
    m_Scratch.WriteFile("work/here.wav", "w");
    m_Scratch.WriteFile("first/here.wav", "1");
    m_Scratch.WriteFile("first/both.wav", "1");
    m_Scratch.WriteFile("second/both.wav", "2");
    m_Scratch.WriteFile("second/last.wav", "2");
    DataFolders::Add(Folder("first").c_str());
    DataFolders::Add((Folder("second") + "/").c_str());

    EXPECT_STREQ(DataFolders::Find("here.wav").CStr(), "here.wav");
    EXPECT_EQ(DataFolders::Find("both.wav").CStr(), Folder("first") + "/both.wav");
    EXPECT_EQ(DataFolders::Find("last.wav").CStr(), Folder("second") + "/last.wav");
}

// An absolute path is never searched for, and without folders nothing is: both come back as
// given, and nothing is printed.
TEST_F(DataFoldersTest, PathsThatAreNotSearched)
{
    m_Scratch.WriteFile("first/boss.wav", "1");
    ReportCapture Capture;
    EXPECT_STREQ(DataFolders::Find("boss.wav").CStr(), "boss.wav");
    DataFolders::Add(Folder("first").c_str());
    const std::string Absolute = Folder("second") + "/boss.wav";
    EXPECT_EQ(DataFolders::Find(Absolute.c_str()).CStr(), Absolute);
    EXPECT_TRUE(Capture.s_Standard.empty()) << Capture.s_Standard;
}

// A file found nowhere comes back under its own name after one line naming every place tried.
TEST_F(DataFoldersTest, FoundNowhere)
{
    DataFolders::Add(Folder("first").c_str());
    DataFolders::Add(Folder("second").c_str());
    ReportCapture Capture;
    EXPECT_STREQ(DataFolders::Find("wave.wav").CStr(), "wave.wav");
    EXPECT_EQ(Capture.s_Standard,
              "Looked for wave.wav in: the working directory, " + Folder("first") + ", " + Folder("second") + "\n");
}

// Empty and repeated folders are left out of the list.
TEST_F(DataFoldersTest, AddLeavesOutEmptyAndRepeated)
{
    DataFolders::Add("");
    DataFolders::Add(nullptr);
    DataFolders::Add("data");
    DataFolders::Add("other");
    DataFolders::Add("data");
    ASSERT_EQ(DataFolders::s_Folders.Size(), 2u);
    EXPECT_STREQ(DataFolders::s_Folders[0].CStr(), "data");
    EXPECT_STREQ(DataFolders::s_Folders[1].CStr(), "other");
}

// Which paths name no root of their own.
TEST(DataFolders, IsRelative)
{
    struct SCase { const char* m_Path; bool m_Relative; };
    const SCase Cases[] = {
        {"shot.wav", true},      {"sounds/shot.wav", true}, {"../shot.wav", true}, {"/usr/shot.wav", false},
        {"\\shot.wav", false},   {"C:/shot.wav", false},    {"c:shot.wav", false}, {"", false},
    };
    for (const SCase& Case : Cases)
        EXPECT_EQ(DataFolders::IsRelative(Case.m_Path), Case.m_Relative) << Case.m_Path;
}

// A package stream opens a relative name from a data folder and says where; one found nowhere
// is reported as before, after the line of places.
TEST_F(DataFoldersTest, PackStreamOpensThroughFolders)
{
    m_Scratch.WriteFile("second/spawn.wav", "RIFF");
    DataFolders::Add(Folder("first").c_str());
    DataFolders::Add(Folder("second").c_str());
    {
        PackStream Stream("spawn.wav");
        EXPECT_EQ(Stream.m_PlainPath.CStr(), Folder("second") + "/spawn.wav");
        EXPECT_EQ(Stream.Size(), 4);
    }

    ReportCapture Capture;
    Capture.s_Answer = EMBR_Retry;
    PackStream Missing("hit.wav");
    EXPECT_EQ(Capture.s_Standard, "Looked for hit.wav in: the working directory, " + Folder("first") + ", " +
                                      Folder("second") + "\nCouldn't open file: hit.wav\n" + m_MissingReport);
    EXPECT_EQ(Missing.Size(), 0);
}
