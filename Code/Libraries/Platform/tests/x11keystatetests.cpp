// x11keystatetests -- the X11 key state over a fake display: keys found by their keysyms, held
// only while focused, taps between polls.
#include "fakex11keymap.h"
#include "x11keystate.h"

#include <gtest/gtest.h>

namespace
{

class X11KeyStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetMadeUpLayout(&m_Display);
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

// A display that stops answering reads as no key down, and is found out at the next poll whether
// or not the window has the focus (a lost display says it has none).
TEST_F(X11KeyStateTest, UnreadableDisplay)
{
    for (bool Focused : {true, false})
    {
        X11KeyState State(new FakeKeymap(&m_Display));
        m_Display.m_Down[kCodeW] = true;
        m_Display.m_Readable = false;
        m_Display.m_Focused = Focused;
        State.Poll();
        EXPECT_FALSE(State.IsDown('W'));
        EXPECT_FALSE(State.IsReadable()) << (Focused ? "focused" : "unfocused");
    }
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
