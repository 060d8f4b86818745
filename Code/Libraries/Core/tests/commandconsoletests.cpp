// commandconsoletests -- feeding a command's words and taking them one by one.
#include "commandconsole.h"

#include <gtest/gtest.h>

// Words come out in order, then empty strings for every further call.
TEST(CommandConsole, PopWord)
{
    CommandConsole* pConsole = CommandConsole::GetInstance();
    ASSERT_EQ(pConsole, CommandConsole::GetInstance());
    pConsole->m_Words.Clear();
    pConsole->PushWord("a");
    pConsole->PushWord("b");
    EXPECT_STREQ(pConsole->PopWord().CStr(), "a");
    EXPECT_STREQ(pConsole->PopWord().CStr(), "b");
    for (int i = 0; i < 3; ++i)
    {
        SimpleString Missing = pConsole->PopWord();
        EXPECT_STREQ(Missing.CStr(), "");
    }
    EXPECT_EQ(pConsole->m_Words.Size(), 0u);
}

// A command line is split at spaces and tabs and replaces the previous words.
TEST(CommandConsole, SetCommandLine)
{
    CommandConsole* pConsole = CommandConsole::GetInstance();
    pConsole->PushWord("stale");
    pConsole->SetCommandLine("  playsound\tExplosion  0.5 ");
    EXPECT_EQ(pConsole->m_Words.Size(), 3u);
    EXPECT_STREQ(pConsole->PopWord().CStr(), "playsound");
    EXPECT_STREQ(pConsole->PopWord().CStr(), "Explosion");
    EXPECT_STREQ(pConsole->PopWord().CStr(), "0.5");
    pConsole->SetCommandLine("");
    EXPECT_EQ(pConsole->m_Words.Size(), 0u);
}
