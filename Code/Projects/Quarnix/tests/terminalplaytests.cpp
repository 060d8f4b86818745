// terminalplaytests -- the built program in a real terminal emulator (tmux, 80 x 25): the heads-up
// lines and their colours as the emulator shows them, a resize to a too-small window and back,
// windows of other sizes (80 x 24 plays without the title line, a larger one shows the picture
// centred, a smaller one asks for 80 x 24), and Escape ending the program with the shell's
// terminal settings as they were.
#include <gtest/gtest.h>

#include "tmuxprogramtest.h"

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

class TerminalPlayTest : public TmuxProgramTest
{
protected:
    TerminalPlayTest() : TmuxProgramTest("tmux", "test") {}

    // Starts the program in a pane (80 x 25 unless told), between two readings of the terminal
    // settings. It runs in its own directory, where the build puts the sound files it opens by their
    // plain names.
    void Start(const std::string& Environment, int Width = 80, int Height = 25)
    {
        const std::string Script = m_Directory + "/run.sh";
        std::ofstream(Script) << "cd '" << m_ProgramDirectory << "'\n"
                              << "stty -g > '" << m_Directory << "/before'\n"
                              << Environment << " '" << m_Program << "' --seed 1\n"
                              << "echo $? > '" << m_Directory << "/status'\n"
                              << "stty -g > '" << m_Directory << "/after'\n"
                              << "sleep 60\n";
        ASSERT_TRUE(m_Tmux.Start("sh '" + Script + "'", Width, Height));
    }

    std::string Capture(bool Colors) { return m_Tmux.Capture(Colors); }

    bool WaitForText(const std::string& Text)
    {
        for (int Waited = 0; Waited < 15000; Waited += 100)
        {
            if (Capture(false).find(Text) != std::string::npos)
                return true;
            usleep(100000);
        }
        return false;
    }

    bool WaitForFile(const std::string& Name)
    {
        for (int Waited = 0; Waited < 10000; Waited += 100)
        {
            if (!ReadFile(m_Directory + "/" + Name).empty())
                return true;
            usleep(100000);
        }
        return false;
    }
};

std::string RowText(const std::vector<std::vector<SCell>>& Rows, size_t Row, size_t Column, size_t Length)
{
    std::string Text;
    for (size_t i = Column; i < Column + Length && Row < Rows.size() && i < Rows[Row].size(); ++i)
        Text += Rows[Row][i].m_Char;
    return Text;
}

} // namespace

// The live heads-up lines stand at their places in their colours (16-colour mode: bright blue 94,
// bright red on red 91/41, light grey 37, dark grey 90), the radar frame is drawn, and Escape ends
// the program with exit status 0 and the terminal settings as they were.
TEST_F(TerminalPlayTest, ShowsTheGameAndGivesTheTerminalBack)
{
    Start("QUARNIX_COLOR=16");
    ASSERT_TRUE(WaitForText("Press Esc to end.")) << Capture(false);
    usleep(300000);
    const std::vector<std::vector<SCell>> Rows = ParseCapture(Capture(true));
    ASSERT_GE(Rows.size(), 25u) << Capture(false);

    struct SLine
    {
        size_t      m_Row;
        size_t      m_Column;
        const char* m_Text;
        int         m_Foreground;
        int         m_Background;
    };
    const SLine Lines[] = {
        {20, 23, "WASD/Arrow Keys: Move   Space: Fire", 94, -1},
        {21, 36, "Wave: 1", 94, -1},
        {21, 16, "POWER", 90, -1},
        {21, 59, "SPREAD", 90, -1},
        {22, 32, "Press Esc to end.", 91, 41},
        {24, 18, "Quarnix - hold the plain against the raiders", 37, -1},
    };
    for (const SLine& Line : Lines)
    {
        const std::string Text = Line.m_Text;
        EXPECT_EQ(RowText(Rows, Line.m_Row, Line.m_Column, Text.size()), Text);
        const SCell& First = Rows[Line.m_Row][Line.m_Column];
        EXPECT_EQ(First.m_Foreground, Line.m_Foreground) << Text;
        // Black (40) and tmux's default background look alike; only other backgrounds must match.
        if (Line.m_Background >= 0)
            EXPECT_EQ(First.m_Background, Line.m_Background) << Text;
        else
            EXPECT_TRUE(First.m_Background == -1 || First.m_Background == 40) << Text << " " << First.m_Background;
    }
    int RadarCells = 0;
    for (size_t Column = 69; Column <= 79; ++Column)
        RadarCells += Rows[0][Column].m_Char != ' ' && Rows[10][Column].m_Char != ' ';
    EXPECT_EQ(RadarCells, 11) << Capture(false);

    ASSERT_TRUE(m_Tmux.SendKeys("Escape"));
    ASSERT_TRUE(WaitForFile("after")) << Capture(false);
    EXPECT_EQ(ReadFile(m_Directory + "/status"), "0\n");
    EXPECT_EQ(ReadFile(m_Directory + "/after"), ReadFile(m_Directory + "/before"));
    EXPECT_EQ(Capture(false).find("Press Esc to end."), std::string::npos) << "the game's screen stayed: " << Capture(false);
}

// A window made too small shows the request for a larger one; made large again, the game returns.
TEST_F(TerminalPlayTest, AsksForALargerWindowWhileTooSmall)
{
    Start("");
    ASSERT_TRUE(WaitForText("Press Esc to end.")) << Capture(false);
    ASSERT_TRUE(m_Tmux.Resize(60, 20));
    EXPECT_TRUE(WaitForText("Please make this window larger.")) << Capture(false);
    EXPECT_TRUE(WaitForText("this window has 60 x 20.")) << Capture(false);
    ASSERT_TRUE(m_Tmux.Resize(80, 25));
    EXPECT_TRUE(WaitForText("Press Esc to end.")) << Capture(false);
    EXPECT_EQ(Capture(false).find("Please make"), std::string::npos);
    ASSERT_TRUE(m_Tmux.SendKeys("Escape"));
    ASSERT_TRUE(WaitForFile("after")) << Capture(false);
    EXPECT_EQ(ReadFile(m_Directory + "/after"), ReadFile(m_Directory + "/before"));
}

// An 80 x 24 pane (an 80 x 25 terminal with tmux's status line) plays without the title line; a
// 120 x 40 pane shows the picture in its middle; a 79 x 24 pane asks for 80 x 24 and says how to
// get it inside tmux.
TEST_F(TerminalPlayTest, FitsThePictureToTheWindow)
{
    struct SCase
    {
        int         m_Width;
        int         m_Height;
        const char* m_Text;     // a text on the screen
        int         m_Row;      // its row and column, -1: anywhere
        int         m_Column;
        const char* m_Absent;   // a text not on the screen
    };
    const SCase Cases[] = {
        {80, 24, "Press Esc to end.", 22, 32, "Quarnix - hold the plain"},
        {120, 40, "Quarnix - hold the plain against the raiders", 24 + 7, 18 + 20, "Please make"},
        {79, 24, "The game needs 80 x 24 characters;", -1, -1, "Press Esc to end."},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.m_Width << " x " << Case.m_Height);
        system(("rm -f '" + m_Directory + "/after'").c_str());
        Start("", Case.m_Width, Case.m_Height);
        ASSERT_TRUE(WaitForText(Case.m_Text)) << Capture(false);
        usleep(300000);
        const std::string Screen = Capture(false);
        EXPECT_EQ(Screen.find(Case.m_Absent), std::string::npos) << Screen;
        if (Case.m_Row >= 0)
        {
            const std::vector<std::vector<SCell>> Rows = ParseCapture(Capture(true));
            const std::string Text = Case.m_Text;
            EXPECT_EQ(RowText(Rows, size_t(Case.m_Row), size_t(Case.m_Column), Text.size()), Text) << Screen;
        }
        else
        {
            EXPECT_NE(Screen.find("In tmux: prefix z zooms the pane"), std::string::npos) << Screen;
        }
        ASSERT_TRUE(m_Tmux.SendKeys("Escape"));
        ASSERT_TRUE(WaitForFile("after")) << Capture(false);
        EXPECT_EQ(ReadFile(m_Directory + "/after"), ReadFile(m_Directory + "/before"));
    }
}
