// replaytests -- recordings and their playback: the built program records a headless game and plays
// it back to the same end, byte for byte; a killed recording still plays; every kind of
// damaged, cut or foreign file is refused before the first frame with the reason; and in a terminal
// a file of huge steps is waited for a second a step at most, with Escape and Ctrl+C heard at once.
#include "replayfile.h"

#include <gtest/gtest.h>

#include "programtest.h"
#include "tmuxserver.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace
{

void PutU32(std::string* pBytes, size_t Offset, uint32_t Value)
{
    for (int i = 0; i < 4; ++i)
        (*pBytes)[Offset + size_t(i)] = char(Value >> (8 * i));
}

// Seals edited bytes again with a matching checksum, as a foreign but intact file would be.
void Reseal(std::string* pBytes)
{
    const uint32_t Crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(pBytes->data()), uInt(pBytes->size() - 4)));
    PutU32(pBytes, pBytes->size() - 4, Crc);
}

// A headless game with turns, fire and movement; the player dies in the second wave and the Enter
// tap at frame 1500 starts a new game.
const char kScript[] =
    "1 W down\n"
    "30 SPACE down\n31 SPACE up\n"
    "40 Q down\n90 Q up\n"
    "95 SPACE down\n96 SPACE up\n"
    "120 W up\n120 S down\n200 S up\n"
    "210 E down\n260 E up\n265 CTRL down\n266 CTRL up\n"
    "400 A down\n460 A up\n470 D down\n520 D up\n"
    "600 ENTER down\n601 ENTER up\n"
    "900 SPACE down\n901 SPACE up\n"
    "1500 ENTER down\n1501 ENTER up\n"
    "2400 ENTER down\n2401 ENTER up\n";

class ReplayTest : public ProgramTest
{
protected:
    ReplayTest() : ProgramTest("replay") {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteFile(PathOf("keys.txt"), kScript);
    }

    // Runs the program headless with the given arguments; its exit status. Its output goes to out.txt.
    int Run(const std::string& Arguments) const
    {
        const std::string Command = "cd '" + m_Directory + "' && QUARNIX_ASSERT_ANSWER=ignore '" + m_Program +
                                    "' --headless " + Arguments + " > out.txt 2>&1";
        const int Status = std::system(Command.c_str());
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    std::string Output() const { return ReadFile(PathOf("out.txt")); }

    // Waits up to 15 s for the game's screen in the server's pane.
    static void WaitForGameScreen(const TmuxServer& Tmux)
    {
        for (int Waited = 0; Waited < 15000; Waited += 100)
        {
            if (Tmux.Capture().find("Press Esc to end.") != std::string::npos)
                break;
            usleep(100000);
        }
    }

    // What a run script wrote to the status file, waiting up to Milliseconds for it; empty if nothing.
    std::string WaitForStatus(int Milliseconds) const
    {
        std::string Status;
        for (int Waited = 0; Waited < Milliseconds && Status.empty(); Waited += 100)
        {
            usleep(100000);
            Status = ReadFile(PathOf("status"));
        }
        return Status;
    }

    // Records the scripted game into game.qrp, with its state and screen.
    void Record()
    {
        ASSERT_EQ(Run("--seed 1234 --dt 0.03125 --frames 3000 --keys keys.txt --record game.qrp "
                      "--state recorded.json --screen recorded.txt"), 0) << Output();
    }
};

}  // namespace

// A replay plays the recorded game to the same end: the same last screen and the same state, byte
// for byte, from nothing but the file. Recording the replay copies the file exactly.
TEST_F(ReplayTest, ReplayReproducesTheRecordedGame)
{
    Record();
    ASSERT_EQ(Run("--replay game.qrp --state replayed.json --screen replayed.txt --record copy.qrp"), 0) << Output();
    const std::string State = ReadFile(PathOf("recorded.json"));
    EXPECT_NE(State.find("\"frame\": 3000,"), std::string::npos) << State;
    EXPECT_EQ(State, ReadFile(PathOf("replayed.json")));
    EXPECT_EQ(ReadFile(PathOf("recorded.txt")), ReadFile(PathOf("replayed.txt")));
    EXPECT_EQ(ReadFile(PathOf("game.qrp")), ReadFile(PathOf("copy.qrp")));

    // --frames still cuts a replay short, and nothing is checked then.
    ASSERT_EQ(Run("--replay game.qrp --frames 100 --state short.json"), 0) << Output();
    EXPECT_NE(ReadFile(PathOf("short.json")).find("\"frame\": 100,"), std::string::npos);
}

// Escape in the recording ends the replay at the same frame.
TEST_F(ReplayTest, EscapeEndsTheReplayWhereItEndedTheGame)
{
    WriteFile(PathOf("escape.txt"), "1 W down\n77 ESC down\n");
    ASSERT_EQ(Run("--seed 5 --keys escape.txt --record game.qrp --state recorded.json"), 0) << Output();
    ASSERT_EQ(Run("--replay game.qrp --state replayed.json"), 0) << Output();
    EXPECT_NE(ReadFile(PathOf("replayed.json")).find("\"frame\": 77,"), std::string::npos);
    EXPECT_EQ(ReadFile(PathOf("recorded.json")), ReadFile(PathOf("replayed.json")));
}

// A recording whose process is killed mid-game still plays back, up to its last frame.
TEST_F(ReplayTest, KilledRecordingStillPlays)
{
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0)
    {
        const int Quiet = open("/dev/null", O_WRONLY);
        if (Quiet >= 0 && chdir(m_Directory.c_str()) == 0 && dup2(Quiet, 1) >= 0 && dup2(Quiet, 2) >= 0)
            execl(m_Program.c_str(), m_Program.c_str(), "--headless", "--fps", "500", "--record", "killed.qrp",
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    usleep(1000000);
    kill(Child, SIGKILL);
    int Status = 0;
    waitpid(Child, &Status, 0);
    ASSERT_TRUE(WIFSIGNALED(Status));

    ReplayReader Reader;
    char Error[256];
    ASSERT_TRUE(Reader.Load(PathOf("killed.qrp").c_str(), Error, sizeof(Error))) << Error;
    EXPECT_GT(Reader.GetFrameCount(), 0u);
    EXPECT_EQ(Reader.GetStateFrame(), 0u);
    ASSERT_EQ(Run("--replay killed.qrp --state replayed.json"), 0) << Output();
}

// Every damaged, cut or foreign file is refused before the first frame, naming what is wrong: the
// program ends with status 2 and writes no state.
TEST_F(ReplayTest, BadFilesAreRefusedWithTheReason)
{
    Record();
    const std::string Good = ReadFile(PathOf("game.qrp"));
    const size_t VersionLength = uint8_t(Good[16]);
    const size_t FirstFrame = kReplayHeaderFixedSize + VersionLength;
    const size_t Trailer = Good.size() - kReplayTrailerSize;

    struct SCase
    {
        const char* m_Name;
        std::string m_Bytes;
        const char* m_Reason;
    };
    std::vector<SCase> Cases;
    Cases.push_back({"empty", "", "not a replay file"});
    Cases.push_back({"a key script", kScript, "not a replay file"});
    Cases.push_back({"cut in the header", Good.substr(0, 12), "truncated"});
    Cases.push_back({"cut after the header", Good.substr(0, FirstFrame + 3), "truncated"});
    Cases.push_back({"cut in the middle", Good.substr(0, Good.size() / 2), "truncated or damaged"});
    Cases.push_back({"last byte missing", Good.substr(0, Good.size() - 1), "truncated or damaged"});

    std::string Flipped = Good;
    Flipped[FirstFrame + 100] ^= 0x10;
    Cases.push_back({"a changed byte", Flipped, "checksum"});

    std::string NewFormat = Good;
    PutU32(&NewFormat, 4, 2);
    Reseal(&NewFormat);
    Cases.push_back({"a newer format", NewFormat, "format version 2"});

    std::string OtherVersion = Good;
    OtherVersion[kReplayHeaderFixedSize + VersionLength - 1] ^= 0x01;
    Reseal(&OtherVersion);
    Cases.push_back({"another game version", OtherVersion, "another version of the game"});

    std::string OtherContent = Good;
    PutU32(&OtherContent, 8, GetU32(Good, 8) ^ 1);
    Reseal(&OtherContent);
    Cases.push_back({"other content", OtherContent, "other game content"});

    std::string Miscounted = Good;
    PutU32(&Miscounted, Trailer + 4, GetU32(Good, Trailer + 4) + 1);
    Reseal(&Miscounted);
    Cases.push_back({"a wrong frame count", Miscounted, "holds 3000 frames but says 3001"});

    std::string BadStep = Good;
    PutU32(&BadStep, FirstFrame, 0x7FC00000);   // NaN
    Reseal(&BadStep);
    Cases.push_back({"a step that is not a number", BadStep, "frame 1 has no valid frame step"});

    std::string CutRecord = Good;
    CutRecord[FirstFrame + 4] = char(0xFF);     // frame 1 claims 255 changed keys
    Reseal(&CutRecord);
    Cases.push_back({"a record past its end", CutRecord, "damaged"});

    for (const SCase& Case : Cases)
    {
        WriteFile(PathOf("bad.qrp"), Case.m_Bytes);
        unlink(PathOf("state.json").c_str());
        EXPECT_EQ(Run("--replay bad.qrp --state state.json"), 2) << Case.m_Name;
        EXPECT_NE(Output().find(Case.m_Reason), std::string::npos) << Case.m_Name << ": " << Output();
        EXPECT_NE(access(PathOf("state.json").c_str(), F_OK), 0) << Case.m_Name << ": a frame was played";
    }

    EXPECT_EQ(Run("--replay missing.qrp"), 2);
    EXPECT_NE(Output().find("missing.qrp: cannot open the replay"), std::string::npos) << Output();
}

// The replay brings its own seed, steps and keys; giving them as well is an error.
TEST_F(ReplayTest, ReplayRefusesOptionsItReplaces)
{
    Record();
    const char* const Clashes[] = {"--seed 3", "--dt 0.1", "--keys keys.txt"};
    for (const char* pClash : Clashes)
    {
        EXPECT_EQ(Run(std::string("--replay game.qrp ") + pClash), 2) << pClash;
        EXPECT_NE(Output().find("leave out"), std::string::npos) << Output();
    }
}

// A recording that cannot be written stops the program before the first frame, saying why.
TEST_F(ReplayTest, UnwritableRecordingIsRefused)
{
    EXPECT_EQ(Run("--frames 10 --record no-such-directory/game.qrp --state state.json"), 2);
    EXPECT_NE(Output().find("cannot create the replay 'no-such-directory/game.qrp'"), std::string::npos) << Output();
    EXPECT_EQ(Run("--frames 10 --record /dev/full --state state.json"), 2);
    EXPECT_NE(Output().find("cannot write the replay '/dev/full'"), std::string::npos) << Output();
    EXPECT_NE(access(PathOf("state.json").c_str(), F_OK), 0) << "a frame was played";
}

// A replay that plays every frame but ends elsewhere than recorded says so and fails.
TEST_F(ReplayTest, DivergingReplayIsReported)
{
    Record();
    std::string Bytes = ReadFile(PathOf("game.qrp"));
    const size_t Trailer = Bytes.size() - kReplayTrailerSize;
    PutU32(&Bytes, Trailer + 12, GetU32(Bytes, Trailer + 12) ^ 0x5A5A);
    Reseal(&Bytes);
    WriteFile(PathOf("other.qrp"), Bytes);
    EXPECT_EQ(Run("--replay other.qrp"), 1);
    EXPECT_NE(Output().find("did not reach the state it recorded after frame 3000"), std::string::npos) << Output();
}

// In a terminal a replay plays at the pace it was recorded and ends in the recorded state.
TEST_F(ReplayTest, ReplayInATerminal)
{
    if (!TmuxServer::IsInstalled())
        GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(Run("--seed 9 --frames 180 --keys keys.txt --record game.qrp --state recorded.json"), 0) << Output();

    TmuxServer Tmux("replay");
    // Beside the program, whose sound files are there: a missing one would ask in a box.
    std::ofstream(PathOf("run.sh")) << "cd '" << m_ProgramDirectory << "'\n"
                                    << "start=$(date +%s%N)\n'" << m_Program << "' --replay '"
                                    << PathOf("game.qrp") << "' --state '" << PathOf("replayed.json") << "'\n"
                                    << "echo $? $(( ($(date +%s%N) - start) / 1000000 )) > '" << PathOf("status")
                                    << "'\nsleep 60\n";
    ASSERT_TRUE(Tmux.Start("sh '" + PathOf("run.sh") + "'"));
    const std::string Status = WaitForStatus(30000);
    Tmux.Kill();

    int Result = -1, Milliseconds = 0;
    ASSERT_EQ(sscanf(Status.c_str(), "%d %d", &Result, &Milliseconds), 2) << Status;
    EXPECT_EQ(Result, 0);
    EXPECT_EQ(ReadFile(PathOf("recorded.json")), ReadFile(PathOf("replayed.json")));
    EXPECT_GE(Milliseconds, 2500) << "179 recorded steps of 1/60 s took " << Milliseconds << " ms";
}

// A game played in a terminal, at the terminal's own pace and with keys as they came, is recorded
// and plays back headless to the very same end.
TEST_F(ReplayTest, TerminalGameRecordedPlaysBackHeadless)
{
    if (!TmuxServer::IsInstalled())
        GTEST_SKIP() << "tmux is not installed";
    TmuxServer Tmux("record");
    std::ofstream(PathOf("run.sh")) << "cd '" << m_ProgramDirectory << "'\n'" << m_Program
                                    << "' --record '" << PathOf("game.qrp") << "' --state '" << PathOf("recorded.json")
                                    << "'\necho $? > '" << PathOf("status") << "'\nsleep 60\n";
    ASSERT_TRUE(Tmux.Start("sh '" + PathOf("run.sh") + "'"));
    WaitForGameScreen(Tmux);
    const char* const Keys[] = {"w", "w", "Space", "q", "q", "Space", "d", "Space"};
    for (const char* pKey : Keys)
    {
        Tmux.SendKeys(pKey);
        usleep(150000);
    }
    Tmux.SendKeys("Escape");
    const std::string Status = WaitForStatus(10000);
    Tmux.Kill();
    ASSERT_EQ(Status, "0\n");

    const std::string Recorded = ReadFile(PathOf("recorded.json"));
    ASSERT_NE(Recorded.find("\"frame\""), std::string::npos) << Recorded;
    EXPECT_EQ(Recorded.find("\"player\": {\"location\": [0, 0, 0.5]"), std::string::npos) << "the keys did not move the player";
    ASSERT_EQ(Run("--replay game.qrp --state replayed.json"), 0) << Output();
    EXPECT_EQ(Recorded, ReadFile(PathOf("replayed.json")));
}

// A replay is never its own output: recording over it, or writing the state over it, under its
// own name or another name of the same file, is refused before anything is written.
TEST_F(ReplayTest, ReplayIsNeverOverwrittenByItsOwnRun)
{
    Record();
    const std::string Bytes = ReadFile(PathOf("game.qrp"));
    ASSERT_EQ(link(PathOf("game.qrp").c_str(), PathOf("alias.qrp").c_str()), 0);
    const char* const Clashes[] = {"--record game.qrp", "--record alias.qrp", "--record ./game.qrp", "--state alias.qrp"};
    for (const char* pClash : Clashes)
    {
        EXPECT_EQ(Run(std::string("--replay game.qrp ") + pClash), 2) << pClash;
        EXPECT_NE(Output().find("is read by this run and would be overwritten"), std::string::npos) << Output();
        EXPECT_EQ(ReadFile(PathOf("game.qrp")), Bytes) << pClash;
    }
}

// The version text of a foreign replay is shown with its control characters escaped, so that a
// file cannot retitle or clear the terminal the message is printed on.
TEST_F(ReplayTest, ForeignVersionTextIsShownEscaped)
{
    Record();
    std::string Bytes = ReadFile(PathOf("game.qrp"));
    ASSERT_EQ(uint8_t(Bytes[16]), 9u);
    Bytes.replace(17, 9, "\x1b]0;own\x07X");
    Reseal(&Bytes);
    WriteFile(PathOf("foreign.qrp"), Bytes);
    EXPECT_EQ(Run("--replay foreign.qrp"), 2);
    EXPECT_NE(Output().find("another version of the game (\"\\x1b]0;own\\x07X\""), std::string::npos) << Output();
    EXPECT_EQ(Output().find('\x1b'), std::string::npos);
}

namespace
{

// A copy of a recording with every frame step made Step seconds long (not finished: no end state).
void WriteWithSteps(const std::string& From, const std::string& To, float Step)
{
    ReplayReader Reader;
    char Error[256];
    ASSERT_TRUE(Reader.Load(From.c_str(), Error, sizeof(Error))) << Error;
    ReplayWriter Writer;
    ASSERT_TRUE(Writer.Open(To.c_str(), Reader.GetHeader(), Error, sizeof(Error))) << Error;
    SReplayFrame Frame;
    while (Reader.NextFrame(&Frame))
        ASSERT_TRUE(Writer.WriteFrame(Step, Frame.m_pChangedKeys, Frame.m_ChangedCount));
}

} // namespace

// Steps up to the longest a game can take play through with the world whole (no null position in
// the state, no failed check); a longer one, up to the largest float, is refused before the first
// frame, naming the frame.
TEST_F(ReplayTest, StepsNoGameCouldTakeAreRefused)
{
    ASSERT_EQ(Run("--seed 3 --frames 300 --keys keys.txt --record game.qrp"), 0) << Output();
    WriteWithSteps(PathOf("game.qrp"), PathOf("long.qrp"), kLongestReplayStep);
    ASSERT_EQ(Run("--replay long.qrp --state state.json"), 0) << Output();
    EXPECT_EQ(Output().find("Assertion failed"), std::string::npos) << Output();
    EXPECT_EQ(ReadFile(PathOf("state.json")).find("[null"), std::string::npos) << ReadFile(PathOf("state.json"));

    const std::string Good = ReadFile(PathOf("game.qrp"));
    const size_t FirstFrame = kReplayHeaderFixedSize + uint8_t(Good[16]);
    const size_t SecondFrame = FirstFrame + kReplayRecordFixedSize + (uint8_t(Good[FirstFrame + 4]) | uint8_t(Good[FirstFrame + 5]) << 8);
    const float Steps[] = {std::nextafter(kLongestReplayStep, 1e9f), 1e30f, FLT_MAX};
    for (float Step : Steps)
    {
        std::string Bytes = Good;
        uint32_t Bits;
        memcpy(&Bits, &Step, sizeof(Bits));
        PutU32(&Bytes, SecondFrame, Bits);
        Reseal(&Bytes);
        WriteFile(PathOf("bad.qrp"), Bytes);
        unlink(PathOf("state.json").c_str());
        EXPECT_EQ(Run("--replay bad.qrp --state state.json"), 2) << Step;
        EXPECT_NE(Output().find("frame 2 has a step of"), std::string::npos) << Output();
        EXPECT_NE(access(PathOf("state.json").c_str(), F_OK), 0) << Step << ": a frame was played";
    }
}

// In a terminal, a file whose steps are 1000 s each: Escape ends it at once and Ctrl+C ends the
// program; left alone, four frames of it end by themselves after about three seconds, since no step
// is waited for longer than one.
TEST_F(ReplayTest, HugeStepsInATerminal)
{
    if (!TmuxServer::IsInstalled())
        GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(Run("--seed 3 --frames 200 --record long.qrp"), 0) << Output();
    ASSERT_EQ(Run("--seed 3 --frames 4 --record short.qrp"), 0) << Output();
    WriteWithSteps(PathOf("long.qrp"), PathOf("huge-long.qrp"), 1000.0f);
    WriteWithSteps(PathOf("short.qrp"), PathOf("huge-short.qrp"), 1000.0f);

    struct SCase
    {
        const char* m_File;
        const char* m_Key;      // sent once the game shows, null: none
        const char* m_Status;   // what the shell reports
    };
    const SCase Cases[] = {{"huge-long.qrp", "Escape", "0"}, {"huge-long.qrp", "C-c", "130"},
                           {"huge-short.qrp", nullptr, "0"}};
    TmuxServer Tmux("huge");
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_Key ? Case.m_Key : "no key");
        std::system(("rm -f '" + PathOf("status") + "'").c_str());
        std::ofstream(PathOf("run.sh")) << "cd '" << m_ProgramDirectory << "'\n'" << m_Program
                                        << "' --replay '" << PathOf(Case.m_File) << "'\necho $? > '"
                                        << PathOf("status") << "'\nsleep 60\n";
        ASSERT_TRUE(Tmux.Start("sh '" + PathOf("run.sh") + "'"));
        if (Case.m_Key)
        {
            WaitForGameScreen(Tmux);
            Tmux.SendKeys(Case.m_Key);
        }
        const std::string Status = WaitForStatus(15000);
        Tmux.Kill();
        EXPECT_EQ(Status, std::string(Case.m_Status) + "\n");
    }
}
