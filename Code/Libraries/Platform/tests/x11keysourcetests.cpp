// x11keysourcetests -- the terminal's key source taking its keys from the X11 key state of a fake
// display, and letting it go when the display is wrong about the terminal's window.
#include "fakex11keymap.h"
#include "keysource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

namespace
{

uint64_t s_FakeNowUs = 0;
uint64_t FakeClock()
{
    return s_FakeNowUs;
}

// A key source over a pipe with the fake display as its X11 key state.
class X11KeySourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetMadeUpLayout(&m_Display);
        ASSERT_EQ(pipe(m_Pipe), 0);
        SKeyInputSettings Settings;
        Settings.m_Mode = EKSM_Legacy;
        m_pSource.reset(new KeySource(m_Pipe[0], Settings));
        m_pSource->SetClock(FakeClock);
        m_pSource->UseX11Keymap(new FakeKeymap(&m_Display));
    }
    void TearDown() override
    {
        m_pSource.reset();
        close(m_Pipe[0]);
        close(m_Pipe[1]);
    }
    void Send(const std::string& Bytes)
    {
        ASSERT_EQ(write(m_Pipe[1], Bytes.data(), Bytes.size()), ssize_t(Bytes.size()));
        s_FakeNowUs += 16000;
        m_pSource->Poll();
    }

    FakeKeymap::SShared        m_Display;
    int                        m_Pipe[2] = {-1, -1};
    std::unique_ptr<KeySource> m_pSource;
};

} // namespace

// The key source answers from the display: W held with Q tapped in between, as no autorepeat can.
TEST_F(X11KeySourceTest, HeldKeysFromTheDisplay)
{
    EXPECT_STREQ(m_pSource->DescribeMode(), "X11 key state");
    m_Display.m_Down[kCodeW] = true;
    Send("w");
    EXPECT_TRUE(m_pSource->IsKeyDown('W'));
    m_Display.m_Down[kCodeQ] = true;
    Send("q");
    EXPECT_TRUE(m_pSource->IsKeyDown('Q'));
    m_Display.m_Down[kCodeQ] = false;
    Send("");
    EXPECT_FALSE(m_pSource->IsKeyDown('Q')) << "up at once on release";
    for (int Frame = 0; Frame < 60; ++Frame)
        Send("");
    EXPECT_TRUE(m_pSource->IsKeyDown('W')) << "still held a second later with no byte since";

    // a tap between two frames: the byte arrives, the keymap never shows it
    Send(" ");
    EXPECT_TRUE(m_pSource->IsKeyDown(EVK_Space));
    Send("");
    EXPECT_FALSE(m_pSource->IsKeyDown(EVK_Space));
}

// Keys typed into the terminal while X says its window has no focus: X has the wrong window, and
// the terminal's own keys answer from then on.
TEST_F(X11KeySourceTest, WrongWindowFallsBackToTheTerminal)
{
    m_Display.m_Focused = false;
    Send("");
    Send("w");
    EXPECT_STREQ(m_pSource->DescribeMode(), "autorepeat hold");
    Send("");
    EXPECT_TRUE(m_pSource->IsKeyDown('W'));
}
