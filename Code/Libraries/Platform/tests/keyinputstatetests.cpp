// keyinputstatetests -- held keys from presses and releases, and from autorepeat bytes with the hold rule.
#include "keyinputmap.h"
#include "keyinputstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

const uint64_t kMs = 1000;

struct SHoldCase
{
    const char*           m_Name;
    std::vector<uint64_t> m_ByteTimesMs;   // bytes of one key without releases
    uint64_t              m_LastDownMs;    // still down at this time ...
    uint64_t              m_FirstUpMs;     // ... and up from this one
};

// Defaults: first hold 550 ms, then 2.5 repeat gaps clamped to 60 .. 150 ms.
const SHoldCase kHoldCases[] = {
    {"a tap", {0}, 549, 550},
    {"first repeat, no gap known yet", {0, 500}, 649, 650},
    {"repeats every 30 ms", {0, 500, 530, 560, 590}, 664, 665},
    {"repeats every 40 ms", {0, 500, 540, 580}, 679, 680},
    {"a delay longer than the first hold: up, then repeats as usual", {0, 660, 700, 740}, 839, 840},
    {"slow repeats clamp to the longest hold", {0, 500, 600, 700}, 849, 850},
    {"fast repeats clamp to the shortest hold", {0, 250, 260, 270, 280}, 339, 340},
    {"a second tap soon after is a new press", {0, 100}, 649, 650},
    {"bytes read together are already repeating", {0, 0}, 149, 150},
    {"a byte after the hold ends is a new press", {0, 600}, 1149, 1150},
};

} // namespace

// One key's bytes, then the time the key goes up.
TEST(KeyInputState, HoldRule)
{
    for (const SHoldCase& Case : kHoldCases)
    {
        KeyInputState State{SKeyInputSettings()};
        for (uint64_t Time : Case.m_ByteTimesMs)
            State.Press('W', false, Time * kMs);
        State.Update(Case.m_LastDownMs * kMs);
        EXPECT_TRUE(State.IsDown('W')) << Case.m_Name;
        State.Update(Case.m_FirstUpMs * kMs);
        EXPECT_FALSE(State.IsDown('W')) << Case.m_Name;
    }
}

// The repeat gap measured on one key is the system's: the next key's first repeat uses it.
TEST(KeyInputState, RepeatGapCarriesToTheNextKey)
{
    KeyInputState State{SKeyInputSettings()};
    for (uint64_t Time : {0, 500, 530, 560})
        State.Press('W', false, Time * kMs);
    EXPECT_EQ(State.GetRepeatGapUs(), 30 * kMs);
    State.Press('D', false, 1000 * kMs);
    State.Press('D', false, 1500 * kMs);   // first repeat: 2.5 x 30 ms
    State.Update(1574 * kMs);
    EXPECT_TRUE(State.IsDown('D'));
    State.Update(1575 * kMs);
    EXPECT_FALSE(State.IsDown('D'));
}

// The hold times are settings.
TEST(KeyInputState, HoldTimesAreSettings)
{
    SKeyInputSettings Settings;
    Settings.m_FirstHoldUs = 700 * kMs;
    Settings.m_RepeatHoldFactor = 2.0f;
    Settings.m_MinRepeatHoldUs = 10 * kMs;
    Settings.m_MaxRepeatHoldUs = 500 * kMs;
    KeyInputState State(Settings);
    State.Press('W', false, 0);
    State.Update(699 * kMs);
    EXPECT_TRUE(State.IsDown('W'));
    for (uint64_t Time : {699, 799, 899})
        State.Press('W', false, Time * kMs);
    State.Update(1098 * kMs);
    EXPECT_TRUE(State.IsDown('W'));
    State.Update(1099 * kMs);
    EXPECT_FALSE(State.IsDown('W'));
}

// Exact presses hold until their release, however long; a release ends a hold-rule key too.
TEST(KeyInputState, ExactPressHoldsUntilRelease)
{
    KeyInputState State{SKeyInputSettings()};
    State.Press('W', true, 0);
    State.Update(60000 * kMs);
    EXPECT_TRUE(State.IsDown('W'));
    State.Release('W');
    EXPECT_FALSE(State.IsDown('W'));

    State.Press('S', false, 60000 * kMs);
    State.Release('S');
    EXPECT_FALSE(State.IsDown('S'));
}

// A plain byte for a key already held exactly changes nothing; a key held by the hold rule becomes
// exact on an exact press.
TEST(KeyInputState, ExactAndHoldMix)
{
    KeyInputState State{SKeyInputSettings()};
    State.Press('W', true, 0);
    State.Press('W', false, 10 * kMs);
    State.Update(10000 * kMs);
    EXPECT_TRUE(State.IsDown('W'));

    State.Press('A', false, 10000 * kMs);
    State.Press('A', true, 10100 * kMs);
    State.Update(20000 * kMs);
    EXPECT_TRUE(State.IsDown('A'));
}

// Exactly held keys fall back to a first hold when the terminal turns out to send no releases.
TEST(KeyInputState, ForgetExact)
{
    KeyInputState State{SKeyInputSettings()};
    State.Press('W', true, 0);
    State.ForgetExact(100 * kMs);
    State.Update(649 * kMs);
    EXPECT_TRUE(State.IsDown('W'));
    State.Update(650 * kMs);
    EXPECT_FALSE(State.IsDown('W'));
}

// Shift, Control and Alt read down while either side is held, or the generic code itself.
TEST(KeyInputState, ModifiersFoldBothSides)
{
    struct SModifierCase
    {
        unsigned m_Generic;
        unsigned m_Left;
        unsigned m_Right;
    };
    const SModifierCase Cases[] = {
        {EVK_Shift, EVK_LeftShift, EVK_RightShift},
        {EVK_Control, EVK_LeftControl, EVK_RightControl},
        {EVK_Alt, EVK_LeftAlt, EVK_RightAlt},
    };
    for (const SModifierCase& Case : Cases)
    {
        KeyInputState State{SKeyInputSettings()};
        EXPECT_FALSE(State.IsDown(Case.m_Generic));
        State.Press(Case.m_Left, true, 0);
        State.Press(Case.m_Right, true, 0);
        EXPECT_TRUE(State.IsDown(Case.m_Generic));
        State.Release(Case.m_Left);
        EXPECT_TRUE(State.IsDown(Case.m_Generic)) << "the right one is still held";
        State.Release(Case.m_Right);
        EXPECT_FALSE(State.IsDown(Case.m_Generic));
        State.Press(Case.m_Generic, false, 0);
        EXPECT_TRUE(State.IsDown(Case.m_Generic));
        EXPECT_FALSE(State.IsDown(Case.m_Left));
    }
}

// Releasing everything, and codes out of range.
TEST(KeyInputState, ReleaseAllAndRange)
{
    KeyInputState State{SKeyInputSettings()};
    State.Press('W', true, 0);
    State.Press(EVK_Space, false, 0);
    State.Press(255, true, 0);
    State.Press(256, true, 0);
    State.ReleaseAll();
    for (unsigned Key = 0; Key < 300; ++Key)
        EXPECT_FALSE(State.IsDown(Key)) << Key;
    State.Press(255, true, 0);
    EXPECT_TRUE(State.IsDown(255));
    EXPECT_FALSE(State.IsDown(256));
}
