// escapetexttests -- file bytes shown safely: printable text kept, everything else escaped, the
// result cut only between whole escapes.
#include "escapetext.h"

#include <gtest/gtest.h>

#include <string>

// Each kind of byte and what it becomes.
TEST(EscapeText, EscapesEveryByteThatIsNotPrintable)
{
    struct SCase
    {
        std::string m_Bytes;
        const char* m_Shown;
    } Cases[] = {
        {"Quarnix 1", "Quarnix 1"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"back\\slash", "back\\\\slash"},
        {"\x7f\x80\xff\t\r\n", "\\x7f\\x80\\xff\\x09\\x0d\\x0a"},
        {"", ""},
    };
    for (const SCase& Case : Cases)
    {
        char Shown[64];
        EscapeText(Case.m_Bytes.data(), Case.m_Bytes.size(), Shown, sizeof(Shown));
        EXPECT_STREQ(Shown, Case.m_Shown);
    }
}

// A small buffer takes as many whole escapes as fit, always terminated; none at all takes nothing.
TEST(EscapeText, CutsBetweenWholeEscapes)
{
    char Shown[6] = "xxxxx";
    EscapeText("ab\x1b" "cd", 5, Shown, sizeof(Shown));
    EXPECT_STREQ(Shown, "ab");
    EscapeText("abcdefgh", 8, Shown, sizeof(Shown));
    EXPECT_STREQ(Shown, "abcde");
    char Untouched = 'x';
    EscapeText("abc", 3, &Untouched, 0);
    EXPECT_EQ(Untouched, 'x');
}
