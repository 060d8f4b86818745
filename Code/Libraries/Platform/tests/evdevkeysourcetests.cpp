// evdevkeysourcetests -- the Linux key codes' virtual-key codes, and opening what is not a keyboard.
#include "evdevkeysource.h"
#include "keyinputmap.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

// The keys the game reads, named by the kernel's own constants.
TEST(EvdevKeySource, GameKeysMap)
{
    struct SCodeCase
    {
        unsigned m_LinuxCode;
        unsigned m_VirtualKey;
    };
    const SCodeCase Cases[] = {
        {KEY_W, 'W'}, {KEY_A, 'A'}, {KEY_S, 'S'}, {KEY_D, 'D'}, {KEY_Q, 'Q'}, {KEY_E, 'E'},
        {KEY_ESC, EVK_Escape}, {KEY_ENTER, EVK_Enter}, {KEY_KPENTER, EVK_Enter}, {KEY_SPACE, EVK_Space},
        {KEY_LEFTCTRL, EVK_LeftControl}, {KEY_RIGHTCTRL, EVK_RightControl},
        {KEY_LEFT, EVK_Left}, {KEY_UP, EVK_Up}, {KEY_RIGHT, EVK_Right}, {KEY_DOWN, EVK_Down},
        {KEY_1, '1'}, {KEY_0, '0'}, {KEY_BACKSPACE, EVK_Backspace}, {KEY_TAB, EVK_Tab}, {KEY_F1, EVK_F1},
        {KEY_F12, EVK_F1 + 11}, {KEY_LEFTSHIFT, EVK_LeftShift}, {KEY_RIGHTALT, EVK_RightAlt},
    };
    for (const SCodeCase& Case : Cases)
        EXPECT_EQ(EvdevKeySource::MapLinuxKeyCode(Case.m_LinuxCode), Case.m_VirtualKey) << Case.m_LinuxCode;
}

// Every letter and digit comes from exactly one key; codes past the table map to nothing.
TEST(EvdevKeySource, LettersAndDigitsOnce)
{
    unsigned Seen[256] = {};
    for (unsigned Code = 0; Code < 128; ++Code)
        ++Seen[EvdevKeySource::MapLinuxKeyCode(Code)];
    for (unsigned Key = 'A'; Key <= 'Z'; ++Key)
        EXPECT_EQ(Seen[Key], 1u) << char(Key);
    for (unsigned Key = '0'; Key <= '9'; ++Key)
        EXPECT_EQ(Seen[Key], 1u) << char(Key);
    EXPECT_EQ(EvdevKeySource::MapLinuxKeyCode(128), 0u);
    EXPECT_EQ(EvdevKeySource::MapLinuxKeyCode(100000), 0u);
}

// A file that is not an input device, or none at all, is refused; polling then reads every key up.
TEST(EvdevKeySource, RefusesWhatIsNotAKeyboard)
{
    EvdevKeySource Source;
    EXPECT_FALSE(Source.Open("/dev/null"));
    EXPECT_FALSE(Source.Open("/nonexistent/event0"));
    EXPECT_FALSE(Source.IsOpen());
    Source.Poll();
    for (unsigned Key = 0; Key < 256; ++Key)
        EXPECT_FALSE(Source.IsKeyDown(Key));
    EXPECT_FALSE(Source.IsKeyDown(1000));
}
