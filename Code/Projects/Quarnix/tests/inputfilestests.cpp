// inputfilestests -- the files the built program reads, refused safely: a directory, a FIFO or a
// device where a file is needed, for the key script, the replay, a sound file and the debug log;
// file bytes shown escaped in messages. Nothing crashes and nothing waits: every run is bounded by
// a timeout that a hang would hit.
#include <gtest/gtest.h>

#include "programtest.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Fires every few frames: the shot sound is loaded and played.
const char kKeys[] = "1 W down\n20 SPACE down\n21 SPACE up\n110 SPACE down\n111 SPACE up\n200 SPACE down\n201 SPACE up\n";

class InputFilesTest : public ProgramTest
{
protected:
    InputFilesTest() : ProgramTest("inputs") {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteFile(PathOf("keys.txt"), kKeys);
        ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0644), 0);
        ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0755), 0);
    }

    // Runs the program headless in Directory with Environment before it; its exit status (124 when
    // it ran into the timeout), what it printed in out.txt.
    int Run(const std::string& Arguments, const std::string& Directory = "", const std::string& Environment = "") const
    {
        const std::string Command = "cd '" + (Directory.empty() ? m_Directory : Directory) +
                                    "' && QUARNIX_ASSERT_ANSWER=ignore " + Environment + " timeout 60 '" + m_Program +
                                    "' --headless " + Arguments + " > '" + PathOf("out.txt") + "' 2>&1";
        const int Status = std::system(Command.c_str());
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    std::string Output() const { return ReadFile(PathOf("out.txt")); }
};

} // namespace

// A directory, a FIFO or a device given as the key script or the replay is refused at once, with
// the real reason and the command-line status, before anything starts.
TEST_F(InputFilesTest, InputsThatAreNotRegularFilesAreRefused)
{
    const struct
    {
        const char* m_Arguments;
        const char* m_Reason;
    } Cases[] = {
        {"--keys folder", "folder: cannot read the key script: it is a directory"},
        {"--keys fifo", "fifo: cannot read the key script: it is a FIFO, not a regular file"},
        {"--keys /dev/zero", "/dev/zero: cannot read the key script: it is a device, not a regular file"},
        {"--replay folder", "folder: cannot read the replay: it is a directory"},
        {"--replay fifo", "fifo: cannot read the replay: it is a FIFO, not a regular file"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Run(std::string("--frames 10 ") + Case.m_Arguments), 2) << Case.m_Arguments << "\n" << Output();
        EXPECT_NE(Output().find(Case.m_Reason), std::string::npos) << Output();
    }
}

// A file whose size the file system does not know (a file of /proc says 0) is read to its end: its
// bytes are refused as the same bytes in a plain file are, not taken as an empty script.
TEST_F(InputFilesTest, FilesAreReadToTheirEnd)
{
    EXPECT_EQ(Run("--frames 10 --keys /proc/self/status"), 2) << Output();
    EXPECT_NE(Output().find("/proc/self/status:1: expected 'FRAME KEY STATE'"), std::string::npos) << Output();
    EXPECT_NE(Output().find("got 'Name:"), std::string::npos) << Output();
    EXPECT_EQ(Run("--frames 10 --replay /proc/self/status"), 2) << Output();
    EXPECT_NE(Output().find("/proc/self/status"), std::string::npos) << Output();
}

// A FIFO in place of a sound file plays as a sound that cannot be loaded, and the game goes on
// exactly as with the real file missing; a FIFO as the debug log is passed over for standard error.
// Neither holds the game.
TEST_F(InputFilesTest, FifoAsASoundFileOrDebugLogDoesNotHoldTheGame)
{
    const std::string Game = "--seed 9 --frames 300 --keys '" + PathOf("keys.txt") + "' ";
    const std::string Good = MakeSoundDirectory("good");
    ASSERT_EQ(Run(Game + "--state '" + PathOf("good.json") + "'", Good), 0) << Output();

    const std::string Piped = MakeSoundDirectory("piped");
    unlink((Piped + "/shot.wav").c_str());
    ASSERT_EQ(mkfifo((Piped + "/shot.wav").c_str(), 0644), 0);
    EXPECT_EQ(Run(Game + "--state '" + PathOf("piped.json") + "'", Piped), 0) << Output();
    EXPECT_EQ(ReadFile(PathOf("piped.json")), ReadFile(PathOf("good.json")));

    EXPECT_EQ(Run(Game + "--audio-wav /dev/full", Good, "QUARNIX_DEBUG_LOG='" + PathOf("fifo") + "'"), 1) << Output();
    EXPECT_NE(Output().find("Audio: cannot write the WAV file"), std::string::npos) << Output();
}

// A bad key-script line is shown with its control characters escaped: the bytes of the file never
// reach the terminal as commands.
TEST_F(InputFilesTest, KeyScriptBytesAreShownEscaped)
{
    WriteFile(PathOf("evil.txt"), "1 W down\n\x1b]0;owned\x07\x1b[2J 2 up\n");
    EXPECT_EQ(Run("--frames 10 --keys evil.txt"), 2);
    EXPECT_NE(Output().find("evil.txt:2: "), std::string::npos) << Output();
    EXPECT_NE(Output().find("\\x1b]0;owned\\x07\\x1b[2J 2 up"), std::string::npos) << Output();
    EXPECT_EQ(Output().find('\x1b'), std::string::npos);
    EXPECT_EQ(Output().find('\x07'), std::string::npos);
}
