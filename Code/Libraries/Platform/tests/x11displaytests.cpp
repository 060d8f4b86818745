// x11displaytests -- the X display of the key state against an Xvfb of the test's own: answers
// while the server answers; a server killed or stopped loses the display (every question fails
// at once from then on) and the process goes on; a display that takes the connection and never
// answers is not opened. Each test ends by SIGALRM if it waits for X without a bound.
#include "testxserver.h"
#include "x11display.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace
{

const unsigned long kKeysymA = 0x61;

class X11DisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestXServer::IsInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        alarm(30);   // a wait for X without a bound ends the test program
    }
    void TearDown() override { alarm(0); }

    // Opens the display of the server, which must answer; null (with a failure) otherwise.
    X11Display* OpenServer()
    {
        EXPECT_TRUE(m_Server.Start()) << "Xvfb did not start";
        X11Display* pDisplay = X11Display::Open(m_Server.GetDisplayName().c_str(), 0);
        EXPECT_NE(pDisplay, nullptr);
        return pDisplay;
    }

    // Every question fails: the display is lost.
    void ExpectLost(X11Display& Display)
    {
        unsigned char Keys[IX11Keymap::kKeymapBytes];
        EXPECT_FALSE(Display.QueryKeys(Keys));
        EXPECT_FALSE(Display.HasFocus());
        EXPECT_EQ(Display.KeysymToKeycode(kKeysymA), 0u);
    }

    TestXServer m_Server;
};

} // namespace

// A server that answers: the keymap reads, and the keysym of A has a key.
TEST_F(X11DisplayTest, AnswersWhileTheServerAnswers)
{
    std::unique_ptr<X11Display> pDisplay(OpenServer());
    ASSERT_NE(pDisplay, nullptr);
    unsigned char Keys[IX11Keymap::kKeymapBytes];
    EXPECT_TRUE(pDisplay->QueryKeys(Keys));
    EXPECT_NE(pDisplay->KeysymToKeycode(kKeysymA), 0u);
}

// The server killed between two questions: the next one fails, and so does every later one; the
// process is not ended (as Xlib's own handler of a lost connection would end it).
TEST_F(X11DisplayTest, ServerKilled)
{
    std::unique_ptr<X11Display> pDisplay(OpenServer());
    ASSERT_NE(pDisplay, nullptr);
    unsigned char Keys[IX11Keymap::kKeymapBytes];
    ASSERT_TRUE(pDisplay->QueryKeys(Keys));
    m_Server.Kill();
    ExpectLost(*pDisplay);
}

// The server killed and the display closed before any question found it out: closing meets the
// broken connection, and the process still goes on.
TEST_F(X11DisplayTest, ServerKilledBeforeTheDisplayCloses)
{
    std::unique_ptr<X11Display> pDisplay(OpenServer());
    ASSERT_NE(pDisplay, nullptr);
    m_Server.Kill();
    pDisplay.reset();
    SUCCEED();
}

// The server stopped: the question waits its bound and fails, and the display stays lost after the
// server answers again.
TEST_F(X11DisplayTest, ServerStopped)
{
    std::unique_ptr<X11Display> pDisplay(OpenServer());
    ASSERT_NE(pDisplay, nullptr);
    m_Server.Stop();
    ExpectLost(*pDisplay);
    m_Server.Continue();
    ExpectLost(*pDisplay);
}

// A socket that takes the connection and never answers: opening gives up after its bound.
TEST_F(X11DisplayTest, DisplayThatNeverAnswers)
{
    SilentXDisplay Silent;
    ASSERT_TRUE(Silent.Start());
    EXPECT_EQ(X11Display::Open(Silent.GetDisplayName().c_str(), 0), nullptr);
}
