// installtests -- the program finds its sounds from any working directory: beside itself, in an
// install tree moved anywhere, or where QUARNIX_DATA_DIR says; a sound found nowhere is reported
// once, naming every place tried.
#include <gtest/gtest.h>

#include "programtest.h"

#include <string>
#include <sys/wait.h>

namespace
{

// Flies, turns and fires: the wave, spawn, ship and shot sounds all play.
const char kKeys[] = "1 W down\n20 SPACE down\n21 SPACE up\n60 Q down\n100 Q up\n110 SPACE down\n111 SPACE up\n";

class InstallTest : public ProgramTest
{
protected:
    InstallTest() : ProgramTest("install") {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteFile(PathOf("keys.txt"), kKeys);
        Shell("mkdir -p '" + PathOf("home") + "'");
    }

    static void Shell(const std::string& Command) { ASSERT_EQ(std::system(Command.c_str()), 0) << Command; }

    // Copies the sounds the build made into a folder, made first.
    void CopySounds(const std::string& Folder) const
    {
        Shell("mkdir -p '" + Folder + "'");
        for (const std::string& File : SoundFiles())
            Shell("cp '" + m_ProgramDirectory + "/" + File + "' '" + Folder + "/'");
    }

    // Runs a program headless from the empty home folder with Environment; its exit status, with
    // everything it printed in m_Output.
    int Run(const std::string& Program, const std::string& Environment)
    {
        const std::string Command = "cd '" + PathOf("home") + "' && env " + Environment +
                                    " QUARNIX_ASSERT_ANSWER=retry '" + Program + "' --headless --seed 3 --frames 200 --keys '" +
                                    PathOf("keys.txt") + "' > '" + PathOf("out.txt") + "' 2>&1";
        const int Status = std::system(Command.c_str());
        m_Output = ReadFile(PathOf("out.txt"));
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    std::string m_Output;
};

} // namespace

// The built program started from another folder finds the sounds beside itself.
TEST_F(InstallTest, SoundsBesideTheProgram)
{
    ASSERT_EQ(Run(m_Program, ""), 0) << m_Output;
    EXPECT_EQ(m_Output.find("Couldn't open"), std::string::npos) << m_Output;
}

// An install tree copied anywhere (as dpkg -x or a moved prefix leaves it) finds its data folder
// from the program's own folder, the build's folder out of sight.
TEST_F(InstallTest, MovedInstallTree)
{
    const std::string Bin = PathOf("root/bin");
    Shell("mkdir -p '" + Bin + "' && cp '" + m_Program + "' '" + Bin + "/'");
    CopySounds(Bin + "/" + QUARNIX_DATA_FROM_PROGRAM);
    ASSERT_EQ(Run(Bin + "/quarnix", ""), 0) << m_Output;
    EXPECT_EQ(m_Output.find("Couldn't open"), std::string::npos) << m_Output;
}

// QUARNIX_DATA_DIR names the one folder searched after the working directory: sounds there are
// found, and with an empty one every sound played is reported once, naming the places tried.
TEST_F(InstallTest, DataDirSetting)
{
    CopySounds(PathOf("mine"));
    ASSERT_EQ(Run(m_Program, "QUARNIX_DATA_DIR='" + PathOf("mine") + "'"), 0) << m_Output;
    EXPECT_EQ(m_Output.find("Couldn't open"), std::string::npos) << m_Output;

    Shell("mkdir -p '" + PathOf("none") + "'");
    ASSERT_EQ(Run(m_Program, "QUARNIX_DATA_DIR='" + PathOf("none") + "'"), 0) << m_Output;
    for (const char* pFile : {"wave.wav", "spawn.wav", "shot.wav"})
    {
        const std::string Places = std::string("Looked for ") + pFile + " in: the working directory, " + PathOf("none") +
                                   "\nCouldn't open file: " + pFile + "\n";
        const size_t At = m_Output.find(Places);
        EXPECT_NE(At, std::string::npos) << pFile << "\n" << m_Output;
        EXPECT_EQ(m_Output.find(Places, At + 1), std::string::npos) << pFile << " reported again";
    }
}
