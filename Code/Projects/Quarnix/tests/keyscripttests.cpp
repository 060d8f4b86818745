// keyscripttests -- scripted key states: the format, its errors and the frame each event starts.
#include "keyscript.h"

#include "virtualkeys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

// Events take effect from their frame's poll on, in any line order; names are case-blind; later
// lines of the same frame win.
TEST(KeyScript, AppliesEventsFromTheirFrame)
{
    KeyScript Script;
    char Error[256] = "";
    ASSERT_TRUE(Script.Parse("# a comment\n\n3 w up\n1 W down\n2\tSPACE down\n2 esc down\n2 ESC up\r\n5 200 down\n",
                             "keys", Error, sizeof(Error)))
        << Error;
    EXPECT_FALSE(Script.IsKeyDown('W'));
    Script.Poll();
    EXPECT_EQ(Script.GetFrame(), 1u);
    EXPECT_TRUE(Script.IsKeyDown('W'));
    EXPECT_FALSE(Script.IsKeyDown(32));
    Script.Poll();
    EXPECT_TRUE(Script.IsKeyDown('W'));
    EXPECT_TRUE(Script.IsKeyDown(32));
    EXPECT_FALSE(Script.IsKeyDown(27));
    Script.Poll();
    EXPECT_FALSE(Script.IsKeyDown('W'));
    Script.Poll();
    EXPECT_FALSE(Script.IsKeyDown(200));
    Script.Poll();
    EXPECT_TRUE(Script.IsKeyDown(200));
    EXPECT_FALSE(Script.IsKeyDown(256));
}

// Every key name maps to its virtual-key code.
TEST(KeyScript, NamesTheGameKeys)
{
    const struct
    {
        const char* m_Name;
        unsigned    m_Code;
    } Keys[] = {{"W", 87}, {"A", 65}, {"S", 83}, {"D", 68}, {"Q", 81}, {"E", 69}, {"UP", 38}, {"DOWN", 40},
                {"LEFT", 37}, {"RIGHT", 39}, {"SPACE", 32}, {"CTRL", 17}, {"ENTER", 13}, {"ESC", 27}, {"0", 0},
                {"255", 255}};
    for (const auto& Key : Keys)
    {
        KeyScript Script;
        char Error[256] = "";
        ASSERT_TRUE(Script.Parse((std::string("1 ") + Key.m_Name + " down").c_str(), "keys", Error, sizeof(Error)))
            << Error;
        Script.Poll();
        EXPECT_TRUE(Script.IsKeyDown(Key.m_Code)) << Key.m_Name;
    }
}

// A malformed line fails the whole script with its file name, line number and text.
TEST(KeyScript, NamesTheBadLine)
{
    const struct
    {
        const char* m_Text;
        const char* m_Where;
    } Cases[] = {
        {"1 W down\n2 W sideways\n", "keys.txt:2: "},  {"0 W down\n", "keys.txt:1: "},
        {"1 F down\n", "keys.txt:1: "},                {"1 256 down\n", "keys.txt:1: "},
        {"1 W\n", "keys.txt:1: "},                     {"1 W down now\n", "keys.txt:1: "},
        {"x W down\n", "keys.txt:1: "},                {"# ok\n\n-1 W down\n", "keys.txt:3: "},
        {"1.5 W down\n", "keys.txt:1: "},
    };
    for (const auto& Case : Cases)
    {
        KeyScript Script;
        char Error[512] = "";
        EXPECT_FALSE(Script.Parse(Case.m_Text, "keys.txt", Error, sizeof(Error))) << Case.m_Text;
        EXPECT_EQ(std::string(Error).rfind(Case.m_Where, 0), 0u) << Error;
        EXPECT_NE(std::string(Error).find("expected 'FRAME KEY STATE'"), std::string::npos) << Error;
    }
    KeyScript Script;
    char Error[512] = "";
    EXPECT_FALSE(Script.Parse("2 W sideways\n", "keys.txt", Error, sizeof(Error)));
    EXPECT_NE(std::string(Error).find("got '2 W sideways'"), std::string::npos) << Error;
    EXPECT_FALSE(Script.LoadFile("/nonexistent/keys.txt", Error, sizeof(Error)));
    EXPECT_EQ(std::string(Error), "/nonexistent/keys.txt: cannot open the key script");
}

// Beside a script the live keys still count: applying the script adds its keys to the frame's
// snapshot and steps the script one frame.
TEST(KeyScript, AddsItsKeysToTheLiveOnes)
{
    KeyScript Script;
    char Error[256] = "";
    ASSERT_TRUE(Script.Parse("1 W down\n", "keys", Error, sizeof(Error)));
    SKeySnapshot Keys;
    Keys.m_Down['X'] = true;
    Script.Apply(&Keys);
    EXPECT_TRUE(Keys.m_Down['W']);
    EXPECT_TRUE(Keys.m_Down['X']);
    EXPECT_FALSE(Keys.m_Down['Y']);
    EXPECT_EQ(Script.GetFrame(), 1u);
}

// A NUL byte is a malformed line like any other: the script fails naming that line, and the
// events after it are not silently lost. A file holding one is refused the same way.
TEST(KeyScript, NulByteIsAnError)
{
    const std::string Text("1 W down\n2 W\0 up\n3 SPACE down\n", 29);
    const std::string Comment("1 W down\n# a \0 comment\n3 SPACE down\n", 35);
    for (const std::string& Bytes : {Text, Comment})
    {
        KeyScript Script;
        char Error[512] = "";
        EXPECT_FALSE(Script.Parse(Bytes.data(), Bytes.size(), "keys.txt", Error, sizeof(Error)));
        EXPECT_EQ(std::string(Error).rfind("keys.txt:2: ", 0), 0u) << Error;
        EXPECT_NE(std::string(Error).find("NUL"), std::string::npos) << Error;
    }

    const std::string Path = "keyscript-nul-" + std::to_string(time(nullptr)) + ".txt";
    std::ofstream(Path, std::ios::binary) << Text;
    KeyScript Script;
    char Error[512] = "";
    EXPECT_FALSE(Script.LoadFile(Path.c_str(), Error, sizeof(Error)));
    EXPECT_EQ(std::string(Error).rfind(Path + ":2: ", 0), 0u) << Error;
    std::remove(Path.c_str());
}

// A script's bytes reach the terminal only escaped: a bad line carrying escape sequences (a new
// window title, a cleared screen) is shown with its control characters as \xNN.
TEST(KeyScript, BadLineIsShownEscaped)
{
    KeyScript Script;
    char Error[512] = "";
    EXPECT_FALSE(Script.Parse("1 W down\n\x1b]0;owned\x07\x1b[2J\\ 2 up\n", "keys.txt", Error, sizeof(Error)));
    const std::string Shown(Error);
    EXPECT_NE(Shown.find("got '\\x1b]0;owned\\x07\\x1b[2J\\\\ 2 up'"), std::string::npos) << Shown;
    for (char Character : Shown)
        EXPECT_TRUE(Character >= 32 && Character < 127) << int(Character);
}

// Lines in falling frame order, many of them: the script comes out in frame order, and the events
// of one frame keep their file order (a down then an up in one frame leaves the key up).
TEST(KeyScript, SortsLinesByFrameKeepingFileOrder)
{
    std::string Text;
    const unsigned kFrames = 20000;
    for (unsigned Frame = kFrames; Frame >= 1; --Frame)
    {
        const char* pKey = Frame % 2 ? "W" : "SPACE";
        Text += std::to_string(Frame) + " " + pKey + " down\n" + std::to_string(Frame) + " " + pKey + " up\n";
        if (Frame % 3 == 0)
            Text += std::to_string(Frame) + " Q down\n";
        if (Frame % 3 == 1)
            Text += std::to_string(Frame) + " Q up\n";
    }
    KeyScript Script;
    char Error[256] = "";
    ASSERT_TRUE(Script.Parse(Text.c_str(), "keys", Error, sizeof(Error))) << Error;
    for (unsigned Frame = 1; Frame <= kFrames; ++Frame)
    {
        Script.Poll();
        ASSERT_FALSE(Script.IsKeyDown(EVK_W)) << Frame;
        ASSERT_FALSE(Script.IsKeyDown(EVK_Space)) << Frame;
        ASSERT_EQ(Script.IsKeyDown(EVK_Q), Frame % 3 == 0) << Frame;
    }
}
