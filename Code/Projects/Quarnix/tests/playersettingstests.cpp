// playersettingstests -- the player's settings as the environment gives them: the volume's accepted
// values, and every bad or missing value keeping its default.
#include "playersettings.h"

#include <gtest/gtest.h>

// Plain whole numbers from 0 to 100 are volumes; anything else leaves the volume as it was.
TEST(PlayerSettings, ReadsTheVolume)
{
    struct SCase
    {
        const char* m_Text;
        int         m_Volume;   // -1: refused
    };
    const SCase Cases[] = {
        {"0", 0},    {"7", 7},     {"100", 100}, {"050", 50},  {nullptr, -1},
        {"", -1},    {"101", -1},  {"-1", -1},   {"+5", -1},   {"50%", -1},
        {" 50", -1}, {"0x10", -1}, {"1000", -1}, {"loud", -1},
    };
    for (const SCase& Case : Cases)
    {
        int Volume = -1;
        EXPECT_EQ(ParseVolume(Case.m_Text, &Volume), Case.m_Volume >= 0)
            << (Case.m_Text ? Case.m_Text : "(null)");
        EXPECT_EQ(Volume, Case.m_Volume) << (Case.m_Text ? Case.m_Text : "(null)");
    }
}

// The defaults without any setting; "on" shows the sight, "off" keeps no scores, other words
// and a volume out of range change nothing.
TEST(PlayerSettings, KeepsDefaultsForBadValues)
{
    struct SCase
    {
        const char* m_Volume;   // null: unset
        const char* m_Sight;
        const char* m_Scores;
        int         m_ExpectedVolume;
        bool        m_ExpectedSight;
        bool        m_ExpectedKeepScores;
    };
    const SCase Cases[] = {
        {nullptr, nullptr, nullptr, 100, false, true},
        {"35", "on", "off", 35, true, false},
        {"150", "yes please", "no", 100, false, true},
        {"", "ON", "OFF", 100, false, true},
    };
    for (const SCase& Case : Cases)
    {
        const SPlayerSettings Settings =
            ParsePlayerSettings(Case.m_Volume, Case.m_Sight, Case.m_Scores);
        EXPECT_EQ(Settings.m_Volume, Case.m_ExpectedVolume);
        EXPECT_EQ(Settings.m_Sight, Case.m_ExpectedSight);
        EXPECT_EQ(Settings.m_KeepScores, Case.m_ExpectedKeepScores);
    }
}
