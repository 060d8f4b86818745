// hashedstringtests -- the sign-extending ELF hash and hash-only key comparison.
#include "hashedstring.h"
#include "map.h"
#include "simplestring.h"

#include <gtest/gtest.h>

// Known hash values, including a byte above 127, which adds a sign-extended word.
TEST(HashedString, KnownValues)
{
    struct SCase { const char* m_Text; unsigned m_Hash; };
    const SCase Cases[] = {
        {"", 0x0u}, {"abc", 0x6783u}, {"Boss", 0x496A3u}, {"Source", 0x5A6C895u},
        {"FalloffDistance", 0x3A002A5u}, {"\xE9", 0x0FFFFF19u},
    };
    for (const SCase& Case : Cases)
    {
        EXPECT_EQ(HashedString::CalculateHash(Case.m_Text), Case.m_Hash) << Case.m_Text;
        EXPECT_EQ(HashedString(Case.m_Text).m_Hash, Case.m_Hash);
        EXPECT_EQ(HashedString(SimpleString(Case.m_Text)).m_Hash, Case.m_Hash);
    }
}

// The top four bits stay clear, however long the text.
TEST(HashedString, TopBitsClear)
{
    const char* Texts[] = {"AmbientReverbPresetForTheBossArena", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "zzzzzzzzzzzzzzzzzzzzzzzz"};
    for (const char* pText : Texts)
        EXPECT_EQ(HashedString::CalculateHash(pText) & 0xF0000000u, 0u) << pText;
}

// A null text and "" are the same key, 0.
TEST(HashedString, NullIsEmpty)
{
    EXPECT_EQ(HashedString(static_cast<const char*>(nullptr)), HashedString(""));
    EXPECT_EQ(HashedString(static_cast<const char*>(nullptr)).m_Hash, 0u);
    EXPECT_EQ(HashedString().m_Hash, 0u);
}

// Texts are compared by hash only: "AQ" and "BA" hash alike and are the same key. Keys are
// ordered by hash value as unsigned numbers, not alphabetically.
TEST(HashedString, HashOnlyKeys)
{
    EXPECT_EQ(HashedString("AQ"), HashedString("BA"));
    EXPECT_FALSE(HashedString("AQ") != HashedString("BA"));
    Map<HashedString, int> Values;
    Values.Insert("AQ", 1);
    Values.Insert("BA", 2);
    EXPECT_EQ(Values.Size(), 1u);
    EXPECT_EQ(*Values.Find("AQ"), 2);

    Values.Insert("\xE9", 3);   // 0x0FFFFF19
    Values.Insert("b", 4);      // 0x62
    Values.Insert("abc", 5);    // 0x6783
    const unsigned Expected[] = {0x62u, HashedString("AQ").m_Hash, 0x6783u, 0x0FFFFF19u};
    unsigned i = 0;
    for (Map<HashedString, int>::Iterator Iter = Values.Begin(); Iter != Values.End(); ++Iter, ++i)
        EXPECT_EQ(Iter.GetKey().m_Hash, Expected[i]);
    EXPECT_TRUE(HashedString("b") < HashedString("\xE9"));
}
