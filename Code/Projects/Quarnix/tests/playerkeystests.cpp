// playerkeystests -- the keys around the game, end to end: the help and the pause hold the world
// (headless on key scripts: a held game ends where the same game without the held frames ends,
// whatever was pressed meanwhile), M silences the mix from its frame on with the state unchanged,
// QUARNIX_VOLUME scales it, the sight shows with its setting or its key and nowhere else; and in a
// real terminal (tmux, 80 x 25): F1 shows the help over a picture that holds still, P pauses with
// its line and resumes without a long step, the recording of such a game plays back to its end,
// and Ctrl+L puts the game's frame back over text written into the terminal.
#include <gtest/gtest.h>

#include "programtest.h"
#include "replayfile.h"
#include "tmuxserver.h"

#include <cmath>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

class PlayerKeysTest : public ProgramTest
{
protected:
    PlayerKeysTest() : ProgramTest("keys"), m_Tmux("keys") {}

    void TearDown() override
    {
        m_Tmux.Kill();
        ProgramTest::TearDown();
    }

    // Runs the program headless with a seed and a fixed step, the key script Keys and the extra
    // arguments; its exit status.
    int RunHeadless(const std::string& Environment, const std::string& Keys,
                    const std::string& Arguments) const
    {
        WriteFile(PathOf("keys.txt"), Keys);
        const std::string Command = "cd '" + m_ProgramDirectory + "' && " + Environment + " '" +
                                    m_Program + "' --headless --seed 4 --dt 0.015625 --keys '" +
                                    PathOf("keys.txt") + "' " + Arguments + " > '" +
                                    PathOf("out.txt") + "' 2>&1";
        const int Status = std::system(Command.c_str());
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    // The state file without its frame count: the world alone.
    std::string WorldOf(const std::string& Name) const
    {
        std::string  State = ReadFile(PathOf(Name));
        const size_t Start = State.find("\"frame\"");
        return Start == std::string::npos ? State : State.substr(State.find('\n', Start));
    }

    // Starts the program in an 80 x 25 pane; its standard error goes to err.txt, its status to
    // status once it ends.
    void Start(const std::string& Environment, const std::string& Arguments)
    {
        const std::string Script = PathOf("run.sh");
        WriteFile(Script, "cd '" + m_ProgramDirectory + "'\n" + Environment + " '" + m_Program +
                              "' --seed 1 " + Arguments + " 2> '" + PathOf("err.txt") +
                              "'\necho $? > '" + PathOf("status") + "'\nsleep 60\n");
        ASSERT_TRUE(m_Tmux.Start("sh '" + Script + "'"));
    }

    bool WaitFor(const std::string& Text, bool Present = true)
    {
        for (int Waited = 0; Waited < 15000; Waited += 50)
        {
            if ((m_Tmux.Capture().find(Text) != std::string::npos) == Present)
                return true;
            usleep(50000);
        }
        return false;
    }

    bool WaitForStatus()
    {
        for (int Waited = 0; Waited < 10000; Waited += 100)
        {
            if (!ReadFile(PathOf("status")).empty())
                return true;
            usleep(100000);
        }
        return false;
    }

    TmuxServer m_Tmux;
};

// The sight's two marks on a screen file: row 13, either side of column 40, in white.
bool HasSight(const std::string& Screen)
{
    const size_t Row = 13 * 81;
    const size_t AttributeRow = 25 * 81 + 1 + 13 * 161;
    return Screen.size() > AttributeRow + 84 && Screen[Row + 39] == '>' &&
           Screen[Row + 41] == '<' && Screen.substr(AttributeRow + 78, 2) == "0f" &&
           Screen.substr(AttributeRow + 82, 2) == "0f";
}

// What a captured pane looks like: every cell's character and colours, the foreground of a blank
// (which no one sees) left out.
std::string Looks(const std::string& Capture)
{
    std::string Text;
    for (const std::vector<SCell>& Row : ParseCapture(Capture))
    {
        for (const SCell& Cell : Row)
            Text += std::string(1, Cell.m_Char) +
                    (Cell.m_Char == ' ' ? "" : std::to_string(Cell.m_Foreground)) + "/" +
                    std::to_string(Cell.m_Background) + " ";
        Text += "\n";
    }
    return Text;
}

}   // namespace

// W is held all along. A game held from frame 100 (the pause, the help by F1 or by ?) takes no
// step until it goes on, whatever is pressed meanwhile (Space fires nothing), and ends in the
// world, and on the screen, of the same game run that many frames fewer without being held.
TEST_F(PlayerKeysTest, HeldGameTakesNoStep)
{
    ASSERT_EQ(RunHeadless("", "1 W down\n",
                          "--frames 400 --state '" + PathOf("free.json") + "' --screen '" +
                              PathOf("free.screen") + "'"),
              0)
        << ReadFile(PathOf("out.txt"));
    const std::string Free = WorldOf("free.json");
    ASSERT_NE(Free.find("\"location\""), std::string::npos) << Free;

    struct SCase
    {
        const char* m_Name;
        const char* m_Keys;
        int         m_HeldFrames;   // frames from the press that took no step
    };
    const SCase Cases[] = {
        {"pause",
         "1 W down\n100 P down\n101 P up\n150 SPACE down\n151 SPACE up\n240 P down\n241 P up\n",
         140},
        {"help by F1", "1 W down\n100 F1 down\n101 F1 up\n240 SPACE down\n241 SPACE up\n", 141},
        {"help by ?",
         "1 W down\n100 16 down\n100 191 down\n101 191 up\n101 16 up\n240 ENTER down\n241 ENTER "
         "up\n",
         141},
        {"help while paused",
         "1 W down\n100 P down\n101 P up\n120 F1 down\n121 F1 up\n130 M down\n131 M up\n"
         "140 M down\n141 M up\n240 P down\n241 P up\n",
         140},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_Name);
        ASSERT_EQ(RunHeadless("", Case.m_Keys,
                              "--frames " + std::to_string(400 + Case.m_HeldFrames) + " --state '" +
                                  PathOf("held.json") + "' --screen '" + PathOf("held.screen") +
                                  "'"),
                  0)
            << ReadFile(PathOf("out.txt"));
        EXPECT_EQ(WorldOf("held.json"), Free);
        EXPECT_EQ(ReadFile(PathOf("held.screen")), ReadFile(PathOf("free.screen")));
    }
}

// Escape ends the program at once, in the help or paused as anywhere: the run ends in that frame,
// in the world of frame 99.
TEST_F(PlayerKeysTest, EscapeEndsAHeldGame)
{
    ASSERT_EQ(RunHeadless("", "1 W down\n", "--frames 99 --state '" + PathOf("free.json") + "'"), 0)
        << ReadFile(PathOf("out.txt"));
    for (const char* pKey : {"F1", "P"})
    {
        SCOPED_TRACE(pKey);
        const std::string Keys = std::string("1 W down\n100 ") + pKey + " down\n101 " + pKey +
                                 " up\n150 ESC down\n";
        ASSERT_EQ(RunHeadless("", Keys, "--frames 1000 --state '" + PathOf("held.json") + "'"), 0)
            << ReadFile(PathOf("out.txt"));
        EXPECT_NE(ReadFile(PathOf("held.json")).find("\"frame\": 150,"), std::string::npos);
        EXPECT_EQ(WorldOf("held.json"), WorldOf("free.json"));
    }
}

// M at frame 40: the mix is the same up to that frame, the frame's own part fades out, and from
// the next frame on it is silent, while the game plays on exactly as without M. QUARNIX_VOLUME=50
// halves every sample (to the rounding), 0 silences all.
TEST_F(PlayerKeysTest, MuteAndVolumeShapeOnlyTheSound)
{
    const std::string Fire = "31 SPACE down\n33 SPACE up\n";
    const std::string Common = "--frames 64 --audio-wav '" + PathOf("mix.wav") + "' --state '" +
                               PathOf("state.json") + "'";
    auto Mix = [&](const std::string& Environment, const std::string& Keys)
    {
        EXPECT_EQ(RunHeadless(Environment, Keys, Common), 0) << ReadFile(PathOf("out.txt"));
        return ReadWavSamples(ReadFile(PathOf("mix.wav")));
    };
    const std::vector<short> Loud = Mix("", Fire);
    const std::string        LoudState = ReadFile(PathOf("state.json"));
    const std::vector<short> Muted = Mix("", Fire + "40 M down\n41 M up\n");
    const std::string        MutedState = ReadFile(PathOf("state.json"));
    const std::vector<short> Half = Mix("QUARNIX_VOLUME=50", Fire);
    const std::vector<short> None = Mix("QUARNIX_VOLUME=0", Fire);

    ASSERT_EQ(Loud.size(), 2u * 44100u);
    ASSERT_EQ(Muted.size(), Loud.size());
    EXPECT_EQ(MutedState, LoudState);
    const size_t FrameStart =
        2 * size_t(44100 * 39 / 64);   // frame 40 mixes seconds 39/64 to 40/64
    const size_t NextFrame = 2 * size_t(44100 * 40 / 64);
    double       LoudAfter = 0.0;
    for (size_t i = 0; i < Loud.size(); ++i)
    {
        if (i < FrameStart)
        {
            ASSERT_EQ(Muted[i], Loud[i]) << "sample " << i;
        }
        else if (i >= NextFrame)
        {
            ASSERT_EQ(Muted[i], 0) << "sample " << i;
        }
        LoudAfter += i >= NextFrame ? std::fabs(double(Loud[i])) : 0.0;
        ASSERT_LE(std::fabs(double(Half[i]) - double(Loud[i]) / 2.0), 1.0) << "sample " << i;
        ASSERT_EQ(None[i], 0) << "sample " << i;
    }
    EXPECT_GT(LoudAfter / double(Loud.size() - NextFrame), 100.0)
        << "nothing to silence after frame 40";
}

// The sight shows on the screen with QUARNIX_SIGHT=on or after X, goes with X again, and is
// nowhere without either; it changes nothing of the game.
TEST_F(PlayerKeysTest, SightShowsWithItsSettingOrKey)
{
    struct SCase
    {
        const char* m_Environment;
        const char* m_Keys;
        bool        m_Shown;
    };
    const SCase Cases[] = {
        {"", "", false},
        {"QUARNIX_SIGHT=on", "", true},
        {"QUARNIX_SIGHT=yes", "", false},
        {"", "10 X down\n11 X up\n", true},
        {"", "10 X down\n11 X up\n20 X down\n21 X up\n", false},
        {"QUARNIX_SIGHT=on", "10 X down\n11 X up\n", false},
    };
    std::string FirstState;
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(std::string(Case.m_Environment) + " / " + Case.m_Keys);
        ASSERT_EQ(RunHeadless(Case.m_Environment, Case.m_Keys,
                              "--frames 60 --screen '" + PathOf("s.txt") + "' --state '" +
                                  PathOf("s.json") + "'"),
                  0)
            << ReadFile(PathOf("out.txt"));
        EXPECT_EQ(HasSight(ReadFile(PathOf("s.txt"))), Case.m_Shown);
        if (FirstState.empty())
            FirstState = ReadFile(PathOf("s.json"));
        EXPECT_EQ(ReadFile(PathOf("s.json")), FirstState);
    }
}

// F1 in a terminal shows the help over the game and the game holds: the enemies that were
// coming do not move in a second and a half; any key closes it, and Escape ends the program with
// status 0.
TEST_F(PlayerKeysTest, HelpInATerminal)
{
    if (!TmuxServer::IsInstalled())
        GTEST_SKIP() << "tmux is not installed";
    Start("QUARNIX_SCORES=off", "");
    ASSERT_TRUE(WaitFor("Press Esc to end.")) << m_Tmux.Capture();
    ASSERT_TRUE(m_Tmux.SendKeys("F1"));
    ASSERT_TRUE(WaitFor("Quarnix: help")) << m_Tmux.Capture();
    usleep(300000);
    const std::string Shown = m_Tmux.Capture(true);
    EXPECT_NE(Shown.find("Keys here (autorepeat hold)"), std::string::npos) << Shown;
    usleep(1500000);
    EXPECT_EQ(m_Tmux.Capture(true), Shown);

    ASSERT_TRUE(m_Tmux.SendKeys("w"));
    EXPECT_TRUE(WaitFor("Quarnix: help", false)) << m_Tmux.Capture();
    EXPECT_NE(m_Tmux.Capture().find("Press Esc to end."), std::string::npos);
    ASSERT_TRUE(m_Tmux.SendKeys("Escape"));
    ASSERT_TRUE(WaitForStatus()) << m_Tmux.Capture();
    EXPECT_EQ(ReadFile(PathOf("status")), "0\n");
}

// P in a terminal: the pause line shows and the picture holds still; a second P goes on without a
// long step (no recorded step near the time paused), and the recording of the game, pauses and
// all, plays back headless to the end state it recorded.
TEST_F(PlayerKeysTest, PauseInATerminal)
{
    if (!TmuxServer::IsInstalled())
        GTEST_SKIP() << "tmux is not installed";
    Start("QUARNIX_SCORES=off", "--record '" + PathOf("paused.qrp") + "'");
    ASSERT_TRUE(WaitFor("Press Esc to end.")) << m_Tmux.Capture();
    usleep(700000);   // the first enemies are on their way
    ASSERT_TRUE(m_Tmux.SendKeys("p"));
    ASSERT_TRUE(WaitFor("Paused. P goes on")) << m_Tmux.Capture();
    const std::string Paused = m_Tmux.Capture(true);
    usleep(1500000);
    EXPECT_EQ(m_Tmux.Capture(true), Paused);
    ASSERT_TRUE(m_Tmux.SendKeys("p"));
    EXPECT_TRUE(WaitFor("Paused.", false)) << m_Tmux.Capture();
    usleep(300000);
    ASSERT_TRUE(m_Tmux.SendKeys("Escape"));
    ASSERT_TRUE(WaitForStatus()) << m_Tmux.Capture();
    EXPECT_EQ(ReadFile(PathOf("status")), "0\n");

    ReplayReader Reader;
    char         Error[256] = "";
    ASSERT_TRUE(Reader.Load(PathOf("paused.qrp").c_str(), Error, sizeof(Error))) << Error;
    SReplayFrame Frame;
    float        Longest = 0.0f;
    unsigned     Frames = 0;
    while (Reader.NextFrame(&Frame))
    {
        Longest = std::max(Longest, Frame.m_Step);
        ++Frames;
    }
    EXPECT_GT(Frames, 100u);   // the paused frames ran and were recorded
    EXPECT_LT(Longest, 0.5f);

    const std::string Command = "cd '" + m_ProgramDirectory + "' && '" + m_Program +
                                "' --headless --replay '" + PathOf("paused.qrp") + "' > '" +
                                PathOf("out.txt") + "' 2>&1";
    EXPECT_EQ(std::system(Command.c_str()), 0) << ReadFile(PathOf("out.txt"));
}

// Ctrl+L after other text was written into the terminal: the screen is the game's frame again,
// cell for cell and colour for colour (paused, so the frame itself holds still).
TEST_F(PlayerKeysTest, CtrlLRedrawsTheScreen)
{
    if (!TmuxServer::IsInstalled())
        GTEST_SKIP() << "tmux is not installed";
    Start("QUARNIX_SCORES=off", "");
    ASSERT_TRUE(WaitFor("Press Esc to end.")) << m_Tmux.Capture();
    ASSERT_TRUE(m_Tmux.SendKeys("p"));
    ASSERT_TRUE(WaitFor("Paused. P goes on")) << m_Tmux.Capture();
    usleep(300000);
    const std::string Frame = Looks(m_Tmux.Capture(true));

    const std::string Tty = m_Tmux.PaneTty();
    ASSERT_FALSE(Tty.empty());
    WriteFile(Tty, "\x1b[5;10H\x1b[31mSOMEONE ELSE'S TEXT\x1b[2;3HMORE\r\n\n");
    ASSERT_TRUE(WaitFor("SOMEONE ELSE'S TEXT")) << m_Tmux.Capture();
    usleep(300000);
    EXPECT_NE(Looks(m_Tmux.Capture(true)), Frame);

    ASSERT_TRUE(m_Tmux.SendKeys("C-l"));
    EXPECT_TRUE(WaitFor("SOMEONE ELSE'S TEXT", false)) << m_Tmux.Capture();
    usleep(300000);
    EXPECT_EQ(Looks(m_Tmux.Capture(true)), Frame);
    ASSERT_TRUE(m_Tmux.SendKeys("Escape"));
    ASSERT_TRUE(WaitForStatus()) << m_Tmux.Capture();
}
