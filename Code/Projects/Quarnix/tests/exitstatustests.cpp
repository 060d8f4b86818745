// exitstatustests -- the program's exit status over representative command lines: 0 for a run
// that ended as asked, 1 for one that could not start or could not write its end, 2 for a command
// line that cannot be carried out; and what --version says.
#include <gtest/gtest.h>

#include "programtest.h"

#include <string>
#include <sys/wait.h>

namespace
{

class ExitStatusTest : public ProgramTest
{
protected:
    ExitStatusTest() : ProgramTest("exit") {}

    // Runs the program in this test's directory with no terminal for input; its exit status, with
    // what it wrote in m_Output.
    int Run(const std::string& Arguments)
    {
        const std::string Command = "cd '" + m_Directory + "' && QUARNIX_ASSERT_ANSWER=ignore '" + m_Program + "' " +
                                    Arguments + " < /dev/null > out.txt 2>&1";
        const int Status = std::system(Command.c_str());
        m_Output = ReadFile(PathOf("out.txt"));
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    std::string m_Output;
};

} // namespace

TEST_F(ExitStatusTest, OneRuleForEveryCommandLine)
{
    WriteFile(PathOf("keys.txt"), "1 W down\n3 ESC down\n");
    WriteFile(PathOf("bad-keys.txt"), "1 W sideways\n");
    WriteFile(PathOf("bad.qrp"), "not a replay\n");
    struct SCase
    {
        const char* m_Arguments;
        int         m_Status;
    };
    const SCase Cases[] = {
        // Ended as asked.
        {"--help", 0},
        {"--version", 0},
        {"--headless --frames 3", 0},
        {"--headless --keys keys.txt", 0},   // Escape
        {"--headless --frames 3 --state state.json --screen screen.txt", 0},
        // The command line cannot be carried out; nothing runs.
        {"--bogus", 2},
        {"--frames", 2},
        {"--frames 0", 2},
        {"--headless=yes", 2},
        {"--headless --keys missing.txt", 2},
        {"--headless --keys bad-keys.txt", 2},
        {"--headless --replay missing.qrp", 2},
        {"--headless --replay bad.qrp", 2},
        {"--headless --frames 3 --record no-such-folder/game.qrp", 2},
        {"--headless --frames 3 --audio-wav no-such-folder/mix.wav", 2},
        // The run could not start, or its end could not be written.
        {"--frames 3", 1},   // no terminal
        {"--headless --frames 3 --state no-such-folder/state.json", 1},
        {"--headless --frames 3 --screen no-such-folder/screen.txt", 1},
    };
    for (const SCase& Case : Cases)
        EXPECT_EQ(Run(Case.m_Arguments), Case.m_Status) << Case.m_Arguments << "\n" << m_Output;
}

// --version names the version the build gave, the build type and the platform, on one line.
TEST_F(ExitStatusTest, Version)
{
    ASSERT_EQ(Run("--version"), 0);
    EXPECT_EQ(m_Output.rfind(std::string("quarnix ") + QUARNIX_VERSION + " (", 0), 0u) << m_Output;
    EXPECT_EQ(m_Output.back(), '\n');
    EXPECT_EQ(m_Output.find('\n'), m_Output.size() - 1) << m_Output;
    ASSERT_EQ(Run("--help"), 0);
    EXPECT_NE(m_Output.find("--version"), std::string::npos) << m_Output;
}

// --help and --version whose text cannot be written report the failed write, with status 1.
TEST_F(ExitStatusTest, PrintingToAFullDevice)
{
    const struct
    {
        const char* m_Option;
        const char* m_Report;
    } Cases[] = {
        {"--help", "quarnix: cannot write the options: No space left on device\n"},
        {"--version", "quarnix: cannot write the version: No space left on device\n"},
    };
    for (const auto& Case : Cases)
    {
        const std::string Command = "'" + m_Program + "' " + Case.m_Option + " > /dev/full 2> '" + PathOf("err.txt") + "'";
        const int Status = std::system(Command.c_str());
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1) << Case.m_Option;
        EXPECT_EQ(ReadFile(PathOf("err.txt")), Case.m_Report);
    }
}
