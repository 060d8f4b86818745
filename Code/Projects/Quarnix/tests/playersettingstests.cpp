// playersettingstests -- the player's settings from the environment: the volume's accepted values,
// and every bad or missing value keeping its default.
#include "playersettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Plain whole numbers from 0 to 100 are volumes; anything else leaves the volume as it was.
TEST(PlayerSettings, ReadsTheVolume)
{
    struct SCase
    {
        const char* m_Text;
        int         m_Volume;   // -1: refused
    };
    const SCase Cases[] = {
        {"0", 0}, {"7", 7}, {"100", 100}, {"050", 50},
        {nullptr, -1}, {"", -1}, {"101", -1}, {"-1", -1}, {"+5", -1}, {"50%", -1}, {" 50", -1}, {"0x10", -1},
        {"1000", -1}, {"loud", -1},
    };
    for (const SCase& Case : Cases)
    {
        int Volume = -1;
        EXPECT_EQ(ParseVolume(Case.m_Text, &Volume), Case.m_Volume >= 0) << (Case.m_Text ? Case.m_Text : "(null)");
        EXPECT_EQ(Volume, Case.m_Volume) << (Case.m_Text ? Case.m_Text : "(null)");
    }
}

// The defaults without any setting; "on" shows the sight, "off" keeps no scores, other words
// change nothing.
TEST(PlayerSettings, KeepsDefaultsForBadValues)
{
    unsetenv("QUARNIX_VOLUME");
    unsetenv("QUARNIX_SIGHT");
    unsetenv("QUARNIX_SCORES");
    SPlayerSettings Settings = ReadPlayerSettings();
    EXPECT_EQ(Settings.m_Volume, 100);
    EXPECT_FALSE(Settings.m_Sight);
    EXPECT_TRUE(Settings.m_KeepScores);

    setenv("QUARNIX_VOLUME", "35", 1);
    setenv("QUARNIX_SIGHT", "on", 1);
    setenv("QUARNIX_SCORES", "off", 1);
    Settings = ReadPlayerSettings();
    EXPECT_EQ(Settings.m_Volume, 35);
    EXPECT_TRUE(Settings.m_Sight);
    EXPECT_FALSE(Settings.m_KeepScores);

    setenv("QUARNIX_VOLUME", "150", 1);
    setenv("QUARNIX_SIGHT", "yes please", 1);
    setenv("QUARNIX_SCORES", "no", 1);
    Settings = ReadPlayerSettings();
    EXPECT_EQ(Settings.m_Volume, 100);
    EXPECT_FALSE(Settings.m_Sight);
    EXPECT_TRUE(Settings.m_KeepScores);
}
