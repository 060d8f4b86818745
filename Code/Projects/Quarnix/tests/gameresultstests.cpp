// gameresultstests -- the result at the end of a game played in a terminal (tmux, 80 x 25) and the
// best results kept between runs: the line after the screen is given back, the file in the state
// folder counting every game, a damaged file ignored with a message and replaced, a read-only
// home and a full disk reported without changing the exit status (the old file surviving whole),
// and headless runs, replays and QUARNIX_SCORES=off leaving the best results alone.
#include <gtest/gtest.h>

#include "tmuxprogramtest.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const char kKeptOneGame[] =
    "Quarnix best results 1\ngames 1\nwave 1\nships 0\nbosses 0\nseconds 1\n";

class GameResultsTest : public TmuxProgramTest
{
protected:
    GameResultsTest() : TmuxProgramTest("results", "results") {}

    void TearDown() override
    {
        m_Tmux.Kill();   // the game first, then the disk it may have written to
        if (!m_Disk.empty())
            std::system(("umount '" + m_Disk + "' 2>/dev/null").c_str());
        TmuxProgramTest::TearDown();
    }

    // Plays a game of about a second and a half in a pane and ends it with Escape; the pane's text
    // afterwards, lines joined. The environment sets where the state goes (none: this test's own
    // folder); standard error goes to err.txt and the exit status to status.
    std::string Play(const std::string& Environment, const std::string& Arguments = "--seed 1")
    {
        std::system(("rm -f '" + PathOf("status") + "'").c_str());
        const std::string State =
            Environment.empty() ? "XDG_STATE_HOME='" + PathOf("state") + "'" : Environment;
        WriteFile(PathOf("run.sh"), "cd '" + m_ProgramDirectory +
                                        "'\nclear\nenv -u XDG_STATE_HOME " + State + " '" +
                                        m_Program + "' " + Arguments + " 2> '" + PathOf("err.txt") +
                                        "'\necho $? > '" + PathOf("status") + "'\nsleep 60\n");
        EXPECT_TRUE(m_Tmux.Start("sh '" + PathOf("run.sh") + "'"));
        if (!WaitFor("Wave: 1"))
            return "the game did not start: " + m_Tmux.Capture();
        usleep(1500000);
        m_Tmux.SendKeys("Escape");
        for (int Waited = 0; Waited < 10000 && ReadFile(PathOf("status")).empty(); Waited += 100)
            usleep(100000);
        return m_Tmux.CaptureJoined();
    }

    bool WaitFor(const std::string& Text)
    {
        for (int Waited = 0; Waited < 15000; Waited += 100)
        {
            if (m_Tmux.Capture().find(Text) != std::string::npos)
                return true;
            usleep(100000);
        }
        return false;
    }

    // A tmpfs of this size on a new folder (only root can mount one); false when it cannot be.
    bool MountDisk(const std::string& Name, int Kilobytes, const char* pOptions = "")
    {
        const std::string Folder = PathOf(Name);
        mkdir(Folder.c_str(), 0755);
        if (geteuid() != 0 || std::system(("mount -t tmpfs -o size=" + std::to_string(Kilobytes) +
                                           "k" + pOptions + " tmpfs '" + Folder + "' 2>/dev/null")
                                              .c_str()) != 0)
            return false;
        m_Disk = Folder;
        return true;
    }

    std::string Kept() const { return ReadFile(PathOf("state/quarnix/best")); }
    std::string Errors() const { return ReadFile(PathOf("err.txt")); }
    std::string Status() const { return ReadFile(PathOf("status")); }

    std::string m_Disk;   // the mounted small disk, empty when none
};

}   // namespace

// After the game the normal screen shows the game's result and the best so far; the best results
// file counts the game, a second run counts both, and QUARNIX_SCORES=off shows the result alone
// and leaves the file as it was.
TEST_F(GameResultsTest, ShowsTheResultAndKeepsTheBest)
{
    std::string Screen = Play("");
    EXPECT_NE(Screen.find("Wave 1 reached, 0 ships and 0 bosses destroyed in 0:01. Best of 1 game: "
                          "wave 1, 0 ships, "
                          "0 bosses, 0:01."),
              std::string::npos)
        << Screen;
    EXPECT_EQ(Screen.find("Press Esc to end."), std::string::npos)
        << "the line came before the screen was given back";
    EXPECT_EQ(Kept(), kKeptOneGame);
    EXPECT_EQ(Status(), "0\n");
    EXPECT_EQ(Errors().find("quarnix:"), std::string::npos) << Errors();

    Screen = Play("");
    EXPECT_NE(Screen.find("Best of 2 games: wave 1"), std::string::npos) << Screen;
    EXPECT_NE(Kept().find("games 2\n"), std::string::npos) << Kept();

    const std::string Before = Kept();
    Screen = Play("QUARNIX_SCORES=off XDG_STATE_HOME='" + PathOf("state") + "'");
    EXPECT_NE(Screen.find("Wave 1 reached"), std::string::npos) << Screen;
    EXPECT_EQ(Screen.find("Best of"), std::string::npos) << Screen;
    EXPECT_EQ(Kept(), Before);
}

// A file that is not a best-results file is ignored with a message naming it and the fault, and
// replaced by this run's results; the exit status stays 0.
TEST_F(GameResultsTest, IgnoresADamagedFile)
{
    mkdir(PathOf("state").c_str(), 0700);
    mkdir(PathOf("state/quarnix").c_str(), 0700);
    WriteFile(PathOf("state/quarnix/best"), "Quarnix best results 1\ngames 4\nwave 999999999999\n");
    const std::string Screen = Play("");
    EXPECT_NE(
        Errors().find("quarnix: " + PathOf("state/quarnix/best") +
                      ": not a best-results file, ignored and replaced: line 3 is not \"wave\""),
        std::string::npos)
        << Errors();
    EXPECT_NE(Screen.find("Best of 1 game"), std::string::npos) << Screen;
    EXPECT_EQ(Kept(), kKeptOneGame);
    EXPECT_EQ(Status(), "0\n");
}

// A home that cannot be written: the failure is reported on standard error, the result is still
// shown, and the exit status stays 0.
TEST_F(GameResultsTest, ReportsAReadOnlyHome)
{
    std::string Home = PathOf("home");
    if (geteuid() == 0)
    {
        if (!MountDisk("home", 64, ",ro"))
            GTEST_SKIP()
                << "a read-only home for root needs a read-only tmpfs, which could not be mounted";
    }
    else
    {
        mkdir(Home.c_str(), 0500);
    }
    const std::string Screen = Play("HOME='" + Home + "'");
    EXPECT_NE(Errors().find("quarnix: " + Home +
                            "/.local/state/quarnix/best: the best results could not be kept: "
                            "cannot make the folder"),
              std::string::npos)
        << Errors();
    EXPECT_NE(Screen.find("Wave 1 reached"), std::string::npos) << Screen;
    EXPECT_EQ(Status(), "0\n");
}

// A disk that fills while the results are written: the old file stays whole, the failure is
// reported, the exit status stays 0.
TEST_F(GameResultsTest, KeepsTheOldFileWhenTheDiskFills)
{
    if (!MountDisk("state", 16))
        GTEST_SKIP() << "filling a disk needs a small tmpfs, which only root can mount";
    mkdir(PathOf("state/quarnix").c_str(), 0700);
    const std::string Old =
        "Quarnix best results 1\ngames 3\nwave 4\nships 17\nbosses 1\nseconds 200\n";
    WriteFile(PathOf("state/quarnix/best"), Old);
    std::system(
        ("dd if=/dev/zero of='" + PathOf("state/filler") + "' bs=4k count=16 2>/dev/null").c_str());
    const std::string Screen = Play("");
    EXPECT_NE(
        Errors().find(
            "the best results could not be kept: cannot write it whole: No space left on device"),
        std::string::npos)
        << Errors();
    EXPECT_EQ(Kept(), Old);
    EXPECT_NE(Screen.find("Best of 4 games: wave 4, 17 ships, 1 boss, 3:20."), std::string::npos)
        << Screen;
    EXPECT_EQ(Status(), "0\n");
}

// Headless runs, and a replay played in a terminal, neither read nor write the best results and
// show no result line.
TEST_F(GameResultsTest, HeadlessRunsAndReplaysLeaveThemAlone)
{
    const std::string State = "XDG_STATE_HOME='" + PathOf("state") + "'";
    const std::string Record = "cd '" + m_ProgramDirectory + "' && " + State + " '" + m_Program +
                               "' --headless --seed 2 --frames 120 --record '" +
                               PathOf("game.qrp") + "' > '" + PathOf("out.txt") + "' 2>&1";
    ASSERT_EQ(std::system(Record.c_str()), 0) << ReadFile(PathOf("out.txt"));
    EXPECT_EQ(ReadFile(PathOf("out.txt")), "");

    const std::string Screen = Play("", "--replay '" + PathOf("game.qrp") + "'");
    EXPECT_EQ(Screen.find("Wave 1 reached"), std::string::npos) << Screen;
    EXPECT_EQ(Status(), "0\n");
    struct stat Status = {};
    EXPECT_NE(stat(PathOf("state").c_str(), &Status), 0) << "the state folder was made";
}
