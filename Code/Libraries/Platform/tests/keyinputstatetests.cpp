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

namespace
{

// Feeds one key's bytes, at the given milliseconds, to the hold rule.
void PressAt(KeyInputState& State, unsigned Key, std::initializer_list<uint64_t> TimesMs)
{
    for (uint64_t Time : TimesMs)
        State.Press(Key, false, Time * kMs);
}

// A clean run as Xorg's defaults make it: the press, 660 ms, then a repeat every 40 ms.
void HoldLikeXorg(KeyInputState& State, unsigned Key, uint64_t StartMs)
{
    PressAt(State, Key, {StartMs, StartMs + 660, StartMs + 700, StartMs + 740, StartMs + 780, StartMs + 820});
}

} // namespace

// New presses count once each: from up, a second tap, a byte after the hold ran out, an exact
// press; repeats and releases do not.
TEST(KeyInputState, PressCounts)
{
    KeyInputState State{SKeyInputSettings()};
    PressAt(State, ' ', {0});
    EXPECT_EQ(State.GetPressCount(' '), 1u);
    PressAt(State, ' ', {150, 160});    // a second tap, then a byte too soon for a finger
    EXPECT_EQ(State.GetPressCount(' '), 2u);
    PressAt(State, ' ', {1000});        // after the hold ran out
    EXPECT_EQ(State.GetPressCount(' '), 3u);

    State.Press('W', true, 0);
    State.Press('W', true, 100);        // a repeat of a held key
    State.Release('W');
    State.Press('W', true, 200);
    EXPECT_EQ(State.GetPressCount('W'), 2u);

    State.Press(EVK_LeftControl, true, 0);
    State.Press(EVK_Control, false, 0);
    EXPECT_EQ(State.GetPressCount(EVK_Control), 2u) << "either side and the generic code";
    State.ReleaseAll();
    EXPECT_EQ(State.GetPressCount(' '), 3u) << "releasing keeps the counts";
}

// The first clean run teaches the terminal's delay and gap; later holds fit them.
TEST(KeyInputState, LearnsTheAutorepeat)
{
    KeyInputState State{SKeyInputSettings()};
    EXPECT_EQ(State.GetLearnedDelayUs(), 0u);
    HoldLikeXorg(State, 'W', 0);
    EXPECT_EQ(State.GetLearnedDelayUs(), 660 * kMs);
    EXPECT_EQ(State.GetLearnedRateUs(), 40 * kMs);
    State.Update(899 * kMs);
    EXPECT_TRUE(State.IsDown('W')) << "gap plus slack after the last repeat";
    State.Update(900 * kMs);
    EXPECT_FALSE(State.IsDown('W'));

    // a tap of another key now lasts the delay plus the slack: no blink before its repeats
    State.Press('Q', false, 2000 * kMs);
    State.Update(2699 * kMs);
    EXPECT_TRUE(State.IsDown('Q'));
    State.Update(2700 * kMs);
    EXPECT_FALSE(State.IsDown('Q'));
    EXPECT_EQ(State.GetPressCount('Q'), 1u);
}

// Runs that are no autorepeat teach nothing.
TEST(KeyInputState, LearnsOnlyFromCleanRuns)
{
    struct SLearnCase
    {
        const char*                     m_Name;
        std::initializer_list<uint64_t> m_TimesMs;
    };
    const SLearnCase Cases[] = {
        {"too few repeats", {0, 500, 530, 560, 590}},
        {"taps a finger apart", {0, 300, 420, 540, 660, 780}},
        {"uneven gaps", {0, 500, 510, 600, 610, 700}},
        {"bytes read together", {0, 500, 500, 500, 500, 500}},
        {"repeats with no press before the pause", {0, 30, 60, 500, 530, 560, 590, 620}},
        {"a pause too long for a delay", {0, 2500, 2530, 2560, 2590, 2620}},
    };
    for (const SLearnCase& Case : Cases)
    {
        KeyInputState State{SKeyInputSettings()};
        PressAt(State, 'W', Case.m_TimesMs);
        EXPECT_EQ(State.GetLearnedRateUs(), 0u) << Case.m_Name;
    }

    // another key in between starts the watch over
    KeyInputState State{SKeyInputSettings()};
    PressAt(State, 'W', {0, 660, 700, 740});
    PressAt(State, 'D', {750});
    PressAt(State, 'W', {780, 820});
    EXPECT_EQ(State.GetLearnedRateUs(), 0u) << "interrupted";
}

// Once learned, a second press sooner than the delay is a new press at any gap a finger makes.
TEST(KeyInputState, LearnedDelayWidensSecondTaps)
{
    KeyInputState State{SKeyInputSettings()};
    HoldLikeXorg(State, 'W', 0);
    PressAt(State, ' ', {2000, 2400});
    EXPECT_EQ(State.GetPressCount(' '), 2u) << "400 ms apart, before a 660 ms delay could end";
    PressAt(State, ' ', {5000, 5640});
    EXPECT_EQ(State.GetPressCount(' '), 3u) << "a byte near the delay is the first repeat";
}

// The slack is a setting.
TEST(KeyInputState, SlackIsASetting)
{
    SKeyInputSettings Settings;
    Settings.m_HoldSlackUs = 10 * kMs;
    KeyInputState State(Settings);
    PressAt(State, 'W', {0, 300, 333, 366, 399, 432});
    ASSERT_EQ(State.GetLearnedRateUs(), 33 * kMs);
    State.Update(474 * kMs);
    EXPECT_TRUE(State.IsDown('W'));
    State.Update(475 * kMs);
    EXPECT_FALSE(State.IsDown('W'));
}
