// standarderrortests -- muting standard error for the libraries while the program's own texts get through.
#include "platformdebugoutput.h"
#include "standarderror.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{

// Standard error goes to a file of the test's own for the length of a test.
class StandardErrorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char Path[] = "/tmp/quarnix-stderr-XXXXXX";
        const int File = mkstemp(Path);
        ASSERT_GE(File, 0);
        m_Path = Path;
        fflush(stderr);
        m_Saved = dup(STDERR_FILENO);
        dup2(File, STDERR_FILENO);
        close(File);
    }

    void TearDown() override
    {
        if (m_Saved >= 0)
        {
            dup2(m_Saved, STDERR_FILENO);
            close(m_Saved);
        }
        unlink(m_Path.c_str());
    }

    static void LibraryWrites(const char* pText) { EXPECT_GT(write(STDERR_FILENO, pText, strlen(pText)), 0); }

    std::string Written() const
    {
        std::ifstream File(m_Path);
        std::stringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }

    std::string m_Path;
    int m_Saved = -1;
};

} // namespace

// Mutes nest: what the libraries write goes nowhere until the last restore, while the program's
// own reports arrive in order all along; a restore too many changes nothing.
TEST_F(StandardErrorTest, MutesNestAndTheProgramStillReports)
{
    MuteStandardError();
    MuteStandardError();
    LibraryWrites("ALSA lib: cannot find card\n");
    PlatformStandardError("quarnix: first\n");
    RestoreStandardError();
    LibraryWrites("still muted\n");
    PlatformStandardError("quarnix: second\n");
    RestoreStandardError();
    RestoreStandardError();
    LibraryWrites("heard again\n");
    PlatformStandardError("quarnix: third\n");
    EXPECT_EQ(Written(), "quarnix: first\nquarnix: second\nheard again\nquarnix: third\n");
}

// A device opened on a thread of its own mutes standard error there; a report the program writes on
// its own thread meanwhile is not lost.
TEST_F(StandardErrorTest, AMuteOnAnotherThreadKeepsTheProgramsReports)
{
    std::thread([] { MuteStandardError(); }).join();
    PlatformStandardError("quarnix: cannot write the state\n");
    LibraryWrites("JACK: cannot connect\n");
    std::thread([] { RestoreStandardError(); }).join();
    EXPECT_EQ(Written(), "quarnix: cannot write the state\n");
}
