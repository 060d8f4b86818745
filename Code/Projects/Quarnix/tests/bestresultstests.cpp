// bestresultstests -- the best-results text: what is accepted, what a damaged or foreign file
// looks like, merging a run's games into the kept highs, and the line shown at the end.
#include "bestresults.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const char kGoodText[] =
    "Quarnix best results 1\ngames 12\nwave 5\nships 30\nbosses 2\nseconds 250\n";

SBestResults Results(unsigned Games, unsigned Wave, unsigned Ships, unsigned Bosses,
                     unsigned Seconds)
{
    SBestResults Best;
    Best.m_Games = Games;
    Best.m_Best.m_Wave = Wave;
    Best.m_Best.m_Ships = Ships;
    Best.m_Best.m_Bosses = Bosses;
    Best.m_Best.m_Seconds = Seconds;
    return Best;
}

}   // namespace

// The file written reads back as the same results, and is exactly the documented text.
TEST(BestResults, WritesAndReadsTheFile)
{
    char         Text[256];
    const size_t Length = FormatBestResults(Results(12, 5, 30, 2, 250), Text, sizeof(Text));
    EXPECT_EQ(std::string(Text, Length), kGoodText);

    SBestResults Read;
    char         Error[200] = "";
    ASSERT_TRUE(ParseBestResults(Text, Length, &Read, Error, sizeof(Error))) << Error;
    EXPECT_EQ(Read.m_Games, 12u);
    EXPECT_EQ(Read.m_Best.m_Wave, 5u);
    EXPECT_EQ(Read.m_Best.m_Ships, 30u);
    EXPECT_EQ(Read.m_Best.m_Bosses, 2u);
    EXPECT_EQ(Read.m_Best.m_Seconds, 250u);
}

// Anything but the exact text is refused with the fault, and the results passed in stay as they
// were: a foreign file, a cut or empty one, numbers that are not plain or too large, lines out of
// order, bytes after the end, a NUL byte.
TEST(BestResults, RefusesDamagedFiles)
{
    struct SCase
    {
        std::string m_Text;
        const char* m_Fault;
    };
    const std::string Good = kGoodText;
    const SCase       Cases[] = {
              {"", "does not begin with"},
              {"[Desktop Entry]\nName=x\n", "does not begin with"},
              {"Quarnix best results 2\ngames 1\n", "does not begin with"},
              {Good.substr(0, Good.size() - 1), "line 6 is not \"seconds\""},
              {Good.substr(0, Good.find("ships")), "line 4 is not \"ships\""},
              {"Quarnix best results 1\n"
               "games -1\nwave 5\nships 30\nbosses 2\nseconds 250\n", "line 2"},
              {"Quarnix best results 1\n"
               "games 12\nwave 05\nships 30\nbosses 2\nseconds 250\n", "line 3"},
              {"Quarnix best results 1\n"
               "games 12\nwave 5\nships 1000000001\nbosses 2\nseconds 250\n",
               "line 4"},
              {"Quarnix best results 1\n"
               "games 12\nwave 5\nships 30\nbosses  2\nseconds 250\n", "line 5"},
              {"Quarnix best results 1\n"
               "games 12\nships 30\nwave 5\nbosses 2\nseconds 250\n", "line 3"},
              {"Quarnix best results 1\n"
               "games 12\nwave 5\nships 30\nbosses 2\nseconds 25\r\n", "line 6"},
              {Good + "games 99\n", "more after line 6"},
              {std::string("Quarnix best results 1\n"
               "games 1\0\nwave 5\n", 38), "line 2"},
    };
    for (const SCase& Case : Cases)
    {
        SBestResults Read = Results(7, 7, 7, 7, 7);
        char         Error[200] = "";
        EXPECT_FALSE(
            ParseBestResults(Case.m_Text.data(), Case.m_Text.size(), &Read, Error, sizeof(Error)))
            << Case.m_Text;
        EXPECT_NE(std::string(Error).find(Case.m_Fault), std::string::npos)
            << Case.m_Text << ": " << Error;
        EXPECT_EQ(Read.m_Games, 7u);
        EXPECT_EQ(Read.m_Best.m_Ships, 7u);
    }
}

// Each measure keeps its own high; a game that beats any of them is a new best, but the first game
// ever kept is not; counts stop at the largest a file may hold.
TEST(BestResults, MergesTheHighs)
{
    SBestResults Kept = Results(3, 5, 30, 2, 250);
    EXPECT_FALSE(MergeBestResults(&Kept, Results(1, 4, 29, 2, 100)));
    EXPECT_TRUE(MergeBestResults(&Kept, Results(2, 3, 31, 0, 90)));
    EXPECT_EQ(Kept.m_Games, 6u);
    EXPECT_EQ(Kept.m_Best.m_Wave, 5u);
    EXPECT_EQ(Kept.m_Best.m_Ships, 31u);
    EXPECT_EQ(Kept.m_Best.m_Bosses, 2u);
    EXPECT_EQ(Kept.m_Best.m_Seconds, 250u);

    SBestResults None;
    EXPECT_FALSE(MergeBestResults(&None, Results(1, 2, 3, 0, 40)));
    EXPECT_EQ(None.m_Best.m_Ships, 3u);

    SBestResults Full = Results(kMaxCount - 1, 1, 1, 1, 1);
    MergeBestResults(&Full, Results(5, 1, 1, 1, 1));
    EXPECT_EQ(Full.m_Games, kMaxCount);
}

// The line at the end: the game's result, then the best, with plural words and times as m:ss or
// h:mm:ss; a part not given is left out.
TEST(BestResults, FormatsTheLine)
{
    SGameResult Game;
    Game.m_Wave = 3;
    Game.m_Ships = 1;
    Game.m_Bosses = 0;
    Game.m_Seconds = 151;
    const SBestResults Best = Results(7, 5, 30, 1, 3725);
    char               Line[300];
    FormatResultLine(&Game, &Best, true, Line, sizeof(Line));
    EXPECT_STREQ(Line, "Wave 3 reached, 1 ship and 0 bosses destroyed in 2:31. "
                       "Best of 7 games: wave 5, 30 ships, 1 boss, 1:02:05. New best!");
    FormatResultLine(&Game, nullptr, false, Line, sizeof(Line));
    EXPECT_STREQ(Line, "Wave 3 reached, 1 ship and 0 bosses destroyed in 2:31.");
    FormatResultLine(nullptr, &Best, false, Line, sizeof(Line));
    EXPECT_STREQ(Line, "Best of 7 games: wave 5, 30 ships, 1 boss, 1:02:05.");
}
