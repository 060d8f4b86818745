// x11keystatetests -- the X11 key state over a fake display: keys found by their keysyms, held
// only while focused, taps between polls, and the key source taking it and letting it go.
#include "keysource.h"
#include "x11keystate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

namespace
{

// A display whose keyboard mapping, pressed keycodes and focus the test sets.
class FakeKeymap : public IX11Keymap
{
public:
    struct SShared
    {
        std::map<unsigned long, unsigned> m_Keycodes;   // keysym to keycode
        bool m_Down[256] = {};
        bool m_Focused = true;
        bool m_Readable = true;
    };

    explicit FakeKeymap(SShared* pShared) : m_pShared(pShared) {}

    bool QueryKeys(unsigned char Keys[kKeymapBytes]) override
    {
        std::memset(Keys, 0, kKeymapBytes);
        for (unsigned Code = 0; Code < 256; ++Code)
            if (m_pShared->m_Down[Code])
                Keys[Code / 8] |= (unsigned char)(1u << (Code % 8));
        return m_pShared->m_Readable;
    }
    unsigned KeysymToKeycode(unsigned long Keysym) override
    {
        const auto Found = m_pShared->m_Keycodes.find(Keysym);
        return Found == m_pShared->m_Keycodes.end() ? 0 : Found->second;
    }
    bool HasFocus() override { return m_pShared->m_Focused; }

private:
    SShared* m_pShared;
};

// Keysyms and the keycodes of a made-up layout: not the usual numbers, so nothing is assumed.
const unsigned long kKeysymW = 0x77, kKeysymQ = 0x71, kKeysymSpace = 0x20, kKeysymEscape = 0xFF1B;
const unsigned long kKeysymControlL = 0xFFE3, kKeysymUp = 0xFF52, kKeysymKeypadEnter = 0xFF8D;
const unsigned kCodeW = 40, kCodeQ = 200, kCodeSpace = 9, kCodeEscape = 66, kCodeControl = 130, kCodeUp = 17;

class X11KeyStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Display.m_Keycodes = {{kKeysymW, kCodeW}, {kKeysymQ, kCodeQ}, {kKeysymSpace, kCodeSpace},
                                {kKeysymEscape, kCodeEscape}, {kKeysymControlL, kCodeControl}, {kKeysymUp, kCodeUp}};
    }

    FakeKeymap::SShared m_Display;
};

} // namespace

// Keys are found through the layout's keysyms; held keys read down together, as long as held.
TEST_F(X11KeyStateTest, KeysFromTheKeymap)
{
    X11KeyState State(new FakeKeymap(&m_Display));
    EXPECT_EQ(State.GetMappedKeys(), 6u);
    m_Display.m_Down[kCodeW] = true;
    m_Display.m_Down[kCodeQ] = true;
    m_Display.m_Down[kCodeControl] = true;
    m_Display.m_Down[kCodeUp] = true;
    State.Poll();
    EXPECT_TRUE(State.IsDown('W'));
    EXPECT_TRUE(State.IsDown('Q')) << "any number of held keys";
    EXPECT_TRUE(State.IsDown(EVK_LeftControl));
    EXPECT_TRUE(State.IsDown(EVK_Control)) << "the generic code follows either side";
    EXPECT_TRUE(State.IsDown(EVK_Up));
    EXPECT_FALSE(State.IsDown(EVK_Space));

    m_Display.m_Down[kCodeQ] = false;
    State.Poll();
    EXPECT_TRUE(State.IsDown('W')) << "released Q does not stop W";
    EXPECT_FALSE(State.IsDown('Q'));
    EXPECT_EQ(State.GetPressCount('W'), 1u);
    EXPECT_EQ(State.GetPressCount('Q'), 1u);
}

// Without the focus every key reads up, and the keymap is not read.
TEST_F(X11KeyStateTest, UpWithoutFocus)
{
    X11KeyState State(new FakeKeymap(&m_Display));
    m_Display.m_Down[kCodeW] = true;
    m_Display.m_Focused = false;
    State.Poll();
    EXPECT_FALSE(State.IsDown('W'));
    EXPECT_FALSE(State.IsFocused());
    m_Display.m_Focused = true;
    State.Poll();
    EXPECT_TRUE(State.IsDown('W'));
    EXPECT_EQ(State.GetPressCount('W'), 1u);
}

// A press the keymap missed between two polls counts from the terminal's byte; a byte for a key
// the keymap saw down (its press or autorepeat) does not.
TEST_F(X11KeyStateTest, TapsBetweenPolls)
{
    X11KeyState State(new FakeKeymap(&m_Display));
    State.Poll();
    State.NotePress(EVK_Space);
    State.Poll();
    EXPECT_EQ(State.GetPressCount(EVK_Space), 1u);
    EXPECT_FALSE(State.IsDown(EVK_Space)) << "the tap is already over";

    m_Display.m_Down[kCodeW] = true;
    State.Poll();
    State.NotePress('W');
    State.Poll();
    m_Display.m_Down[kCodeW] = false;
    State.Poll();
    State.NotePress('W');   // a late autorepeat byte after the release
    State.Poll();
    EXPECT_EQ(State.GetPressCount('W'), 1u);
}

// A display that stops answering reads as no key down.
TEST_F(X11KeyStateTest, UnreadableDisplay)
{
    X11KeyState State(new FakeKeymap(&m_Display));
    m_Display.m_Down[kCodeW] = true;
    m_Display.m_Readable = false;
    State.Poll();
    EXPECT_FALSE(State.IsDown('W'));
    EXPECT_FALSE(State.IsReadable());
}

// A layout whose keysyms give no key of ours maps nothing.
TEST_F(X11KeyStateTest, EmptyMapping)
{
    m_Display.m_Keycodes.clear();
    m_Display.m_Keycodes[kKeysymKeypadEnter] = 104;
    X11KeyState State(new FakeKeymap(&m_Display));
    EXPECT_EQ(State.GetMappedKeys(), 1u);
    m_Display.m_Down[104] = true;
    State.Poll();
    EXPECT_TRUE(State.IsDown(EVK_Enter));
}

namespace
{

uint64_t s_FakeNowUs = 0;
uint64_t FakeClock()
{
    return s_FakeNowUs;
}

// A key source over a pipe with the fake display as its X11 key state.
class X11KeySourceTest : public X11KeyStateTest
{
protected:
    void SetUp() override
    {
        X11KeyStateTest::SetUp();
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
