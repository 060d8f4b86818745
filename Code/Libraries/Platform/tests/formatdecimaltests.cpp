// formatdecimaltests -- FormatDecimal's text, its limits and a buffer too small for it.
#include "formatdecimal.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>

// Zero, single digits, powers of ten and both ends of the range come out as printf would write them.
TEST(FormatDecimal, Values)
{
    struct SCase { long long m_Value; const char* m_Text; };
    const SCase Cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {10, "10"},
        {4294967295ll, "4294967295"},
        {-1000000, "-1000000"},
        {LLONG_MAX, "9223372036854775807"},
        {LLONG_MIN, "-9223372036854775808"},
    };
    for (const SCase& Case : Cases)
    {
        char Text[24];
        memset(Text, 'x', sizeof(Text));
        EXPECT_EQ(FormatDecimal(Text, sizeof(Text), Case.m_Value), strlen(Case.m_Text)) << Case.m_Text;
        EXPECT_STREQ(Text, Case.m_Text);
    }
}

// The text needs room for its terminating zero too; short of that the output is empty and
// nothing past Size is touched.
TEST(FormatDecimal, TooSmall)
{
    char Text[8];
    memset(Text, 'x', sizeof(Text));
    EXPECT_EQ(FormatDecimal(Text, 4, 1234), 0u);
    EXPECT_EQ(Text[0], 0);
    EXPECT_EQ(Text[1], 'x');
    EXPECT_EQ(FormatDecimal(Text, 3, -12), 0u);
    EXPECT_EQ(FormatDecimal(Text, 4, -12), 3u);
    EXPECT_STREQ(Text, "-12");
    EXPECT_EQ(Text[4], 'x');
    EXPECT_EQ(FormatDecimal(Text, 0, 5), 0u);
    EXPECT_STREQ(Text, "-12");
}
