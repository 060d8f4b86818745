// endtoendtests -- the built program run headless with a seed, a fixed step and a key script: its
// screen and state files, and that two runs write the same bytes.
#include <gtest/gtest.h>

#include "programtest.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

std::vector<std::string> Lines(const std::string& Text)
{
    std::vector<std::string> Result;
    std::stringstream Stream(Text);
    std::string Line;
    while (std::getline(Stream, Line))
        Result.push_back(Line);
    return Result;
}

class EndToEndTest : public ProgramTest
{
protected:
    EndToEndTest() : ProgramTest("e2e") {}

    void WriteText(const char* pName, const char* pText) const { WriteFile(PathOf(pName), pText); }

    // Runs the program headless with the given extra arguments; its exit status.
    int Run(const std::string& Arguments) const
    {
        const std::string Command = "QUARNIX_ASSERT_ANSWER=ignore '" + m_Program + "' --headless " + Arguments +
                                    " > '" + PathOf("out.txt") + "' 2>&1";
        const int Status = std::system(Command.c_str());
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }
};

// Hold W for one second (64 frames of 1/64 s), then fire once; after 100 frames the player stands
// 3.5 units ahead, its shot is in flight, and the screen shows the live heads-up lines.
const char kScript[] =
    "# fly ahead for a second, then fire once\n"
    "1 W down\n"
    "65 W up\n"
    "\n"
    "70 SPACE down\n"
    "71 space UP\n";

}  // namespace

TEST_F(EndToEndTest, HeadlessRunWritesScreenAndState)
{
    WriteText("keys.txt", kScript);
    const std::string Common = "--seed 7 --dt 0.015625 --frames 100 --keys '" + PathOf("keys.txt") + "'";
    ASSERT_EQ(Run(Common + " --screen '" + PathOf("screen1.txt") + "' --state '" + PathOf("state1.json") + "'"), 0)
        << ReadFile(PathOf("out.txt"));
    ASSERT_EQ(Run(Common + " --screen '" + PathOf("screen2.txt") + "' --state '" + PathOf("state2.json") + "'"), 0)
        << ReadFile(PathOf("out.txt"));

    const std::string Screen = ReadFile(PathOf("screen1.txt"));
    const std::string State = ReadFile(PathOf("state1.json"));
    EXPECT_EQ(Screen, ReadFile(PathOf("screen2.txt")));
    EXPECT_EQ(State, ReadFile(PathOf("state2.json")));

    const std::vector<std::string> ScreenLines = Lines(Screen);
    ASSERT_EQ(ScreenLines.size(), 51u);
    EXPECT_EQ(ScreenLines[25], "");
    for (int Row = 0; Row < 25; ++Row)
    {
        EXPECT_EQ(ScreenLines[Row].size(), 80u) << Row;
        EXPECT_EQ(ScreenLines[26 + Row].size(), 160u) << Row;
    }
    EXPECT_EQ(ScreenLines[20].substr(23, 35), "WASD/Arrow Keys: Move   Space: Fire");
    EXPECT_EQ(ScreenLines[21].substr(36, 7), "Wave: 1");
    EXPECT_EQ(ScreenLines[5].substr(74, 1), "O");                     // the player marker on the radar
    EXPECT_EQ(ScreenLines[26 + 5].substr(2 * 74, 2), "2a");           // in bright green on green
    EXPECT_EQ(ScreenLines[26 + 21].substr(2 * 16, 2), "08");          // POWER unlit

    EXPECT_NE(State.find("\"frame\": 100,"), std::string::npos) << State;
    EXPECT_NE(State.find("\"player\": {\"location\": [0, 3.5, 0.5], \"orientation\": [0, 0, 0], \"dead\": false, \"damage\": 0}"),
              std::string::npos) << State;
    EXPECT_NE(State.find("\"owner\": \"player\", \"piercing\": false}"), std::string::npos) << State;
    EXPECT_NE(State.find("\"waveIndex\": 0,"), std::string::npos) << State;
}

// Another seed gives another game: the ships come elsewhere.
TEST_F(EndToEndTest, SeedChangesTheGame)
{
    ASSERT_EQ(Run("--seed 1 --frames 80 --state '" + PathOf("a.json") + "'"), 0) << ReadFile(PathOf("out.txt"));
    ASSERT_EQ(Run("--seed 2 --frames 80 --state '" + PathOf("b.json") + "'"), 0) << ReadFile(PathOf("out.txt"));
    const std::string A = ReadFile(PathOf("a.json"));
    EXPECT_NE(A.find("\"ships\": [\n    {\"slot\": 0,"), std::string::npos) << A;
    EXPECT_NE(A, ReadFile(PathOf("b.json")));
}

// Escape in the script ends the program at that frame, and the state says which frame it was.
TEST_F(EndToEndTest, EscapeEndsTheRun)
{
    WriteText("keys.txt", "30 ESC down\n");
    ASSERT_EQ(Run("--seed 3 --keys '" + PathOf("keys.txt") + "' --state '" + PathOf("state.json") + "'"), 0)
        << ReadFile(PathOf("out.txt"));
    EXPECT_NE(ReadFile(PathOf("state.json")).find("\"frame\": 30,"), std::string::npos);
}

// The mix written by --audio-wav is exactly the game's time, the same twice, and firing adds the
// shot's sound from the frame of the press on and nowhere before it.
TEST_F(EndToEndTest, AudioWavHoldsTheShot)
{
    WriteText("fire.txt", "31 SPACE down\n33 SPACE up\n");
    const std::string Common = "--seed 5 --dt 0.015625 --frames 64";
    ASSERT_EQ(Run(Common + " --audio-wav '" + PathOf("quiet.wav") + "'"), 0) << ReadFile(PathOf("out.txt"));
    ASSERT_EQ(Run(Common + " --keys '" + PathOf("fire.txt") + "' --audio-wav '" + PathOf("fire.wav") + "'"), 0)
        << ReadFile(PathOf("out.txt"));
    ASSERT_EQ(Run(Common + " --keys '" + PathOf("fire.txt") + "' --audio-wav '" + PathOf("again.wav") + "'"), 0);

    const std::vector<short> Quiet = ReadWavSamples(ReadFile(PathOf("quiet.wav")));
    const std::vector<short> Fire = ReadWavSamples(ReadFile(PathOf("fire.wav")));
    ASSERT_EQ(Quiet.size(), 2u * 44100u);           // one second of stereo frames
    ASSERT_EQ(Fire.size(), Quiet.size());
    EXPECT_EQ(Fire, ReadWavSamples(ReadFile(PathOf("again.wav"))));

    // Frame 31 renders the samples of seconds 30/64 to 31/64: nothing of the shot comes before.
    const size_t PressSample = 2 * size_t(44100 * 30 / 64);
    for (size_t i = 0; i < PressSample; ++i)
        ASSERT_EQ(Fire[i], Quiet[i]) << "sample " << i;
    double Added = 0.0;
    for (size_t i = PressSample; i < Fire.size(); ++i)
        Added += double(Fire[i] - Quiet[i]) * double(Fire[i] - Quiet[i]);
    EXPECT_GT(Added / double(Fire.size() - PressSample), 1.0e4);   // an RMS above 100, -50 dB: far above rounding noise
}

// A file that cannot be written is refused before the game starts.
TEST_F(EndToEndTest, AudioWavUnwritableIsRefused)
{
    EXPECT_EQ(Run("--frames 2 --audio-wav '" + PathOf("missing/dir/out.wav") + "'"), 2);
    EXPECT_NE(ReadFile(PathOf("out.txt")).find("cannot write the audio"), std::string::npos);
}
