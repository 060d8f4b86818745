// firstframetests -- the first frame of a game from a known seed, cell for cell against a stored
// screen: horizon, trees, cockpit, heads-up text, radar and title.
//
// The stored screen (firstframe.screen beside this file) holds 25 lines of characters, an empty
// line, then 25 lines of attributes as two hex digits per cell. To write it afresh after an
// intended change, run the test with QUARNIX_UPDATE_SCREENS=1 and check the new file by eye.
#include "gametestsupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

std::string StoredScreenPath()
{
    const std::string Source = __FILE__;
    return Source.substr(0, Source.find_last_of('/') + 1) + "firstframe.screen";
}

// The renderer's cells in the stored format.
std::string ScreenAsText()
{
    std::string Text;
    for (int Row = 0; Row < 25; ++Row)
    {
        for (int Column = 0; Column < 80; ++Column)
        {
            const char Character = CellChar(Column, Row);
            Text += Character >= 32 && Character < 127 ? Character : '?';
        }
        Text += '\n';
    }
    Text += '\n';
    for (int Row = 0; Row < 25; ++Row)
    {
        for (int Column = 0; Column < 80; ++Column)
        {
            char Hex[3];
            std::snprintf(Hex, sizeof(Hex), "%02x", CellColor(Column, Row));
            Text += Hex;
        }
        Text += '\n';
    }
    return Text;
}

class FirstFrameTest : public GameTest
{
};

}  // namespace

// Nothing has spawned yet (the first enemy comes 0.5 s in): the frame shows the scenery through
// the cockpit at the start, the alive rows of the heads-up display and an empty radar.
TEST_F(FirstFrameTest, MatchesTheStoredScreen)
{
    ASSERT_TRUE(RunFrame());
    const std::string Actual = ScreenAsText();

    if (std::getenv("QUARNIX_UPDATE_SCREENS"))
    {
        std::ofstream(StoredScreenPath()) << Actual;
        GTEST_SKIP() << "wrote " << StoredScreenPath();
    }
    std::ifstream Stored(StoredScreenPath());
    ASSERT_TRUE(Stored.good()) << "missing " << StoredScreenPath();
    std::stringstream Expected;
    Expected << Stored.rdbuf();
    EXPECT_EQ(Actual, Expected.str());
}

// The landmarks the stored screen was checked for, so a wrong fixture cannot pass unnoticed.
TEST_F(FirstFrameTest, ShowsTheCockpitTextAndRadar)
{
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(ScreenText(14, 18, 3), "OOO");                               // the sill
    EXPECT_EQ(CellColor(40, 18), kAttrCockpitSill);
    EXPECT_EQ(CellChar(0, 3), 'O');                                        // upper-left strut at the edge
    EXPECT_EQ(CellColor(0, 3), kAttrCockpitStrut);
    EXPECT_EQ(ScreenText(23, 20, 35), "WASD/Arrow Keys: Move   Space: Fire");
    EXPECT_EQ(ScreenText(36, 21, 7), "Wave: 1");
    EXPECT_EQ(ScreenText(16, 21, 5), "POWER");
    EXPECT_EQ(CellColor(16, 21), kAttrHudInactive);
    EXPECT_EQ(ScreenText(59, 21, 6), "SPREAD");
    EXPECT_EQ(ScreenText(32, 22, 17), "Press Esc to end.");
    EXPECT_EQ(CellColor(32, 22), kAttrHudHelp);
    EXPECT_EQ(CellColor(18, 24), kAttrTitle);
    EXPECT_EQ(CellChar(69, 0), 'O');                                       // radar frame
    EXPECT_EQ(CellChar(74, 5), 'O');                                       // player marker
    EXPECT_EQ(CellChar(73, 5), ' ');                                       // empty radar face

    int HorizonCells = 0;
    int TreeCells = 0;
    for (int Row = 0; Row < 25; ++Row)
        for (int Column = 0; Column < 80; ++Column)
        {
            HorizonCells += CellChar(Column, Row) == '.' && CellColor(Column, Row) == 7;
            TreeCells += (CellChar(Column, Row) == 'W' && CellColor(Column, Row) == 2) ||
                         (CellChar(Column, Row) == '|' && CellColor(Column, Row) == 4);
        }
    EXPECT_GT(HorizonCells, 40);
    EXPECT_GT(TreeCells, 5);
}
