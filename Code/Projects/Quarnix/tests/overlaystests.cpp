// overlaystests -- what is drawn over the game for the player: the sight brackets the cell shots
// fly through, the pause line, and the help: inside its frame, above the row a short terminal
// leaves out, every key listed, the pick-ups and blips in their own colours.
#include "overlays.h"

#include "colors.h"
#include "controls.h"
#include "shots.h"
#include "worldtestsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string RowText(int Row)
{
    std::string Text;
    for (int Column = 0; Column < g_Renderer.m_BufferSize.X; ++Column)
        Text += CellChar(Column, Row);
    return Text;
}

std::string ScreenText()
{
    std::string Text;
    for (int Row = 0; Row < g_Renderer.m_BufferSize.Y; ++Row)
        Text += RowText(Row) + "\n";
    return Text;
}

// The colour of the first cell on screen showing Character after the text Before.
int ColorAfter(const std::string& Before, char Character)
{
    for (int Row = 0; Row < g_Renderer.m_BufferSize.Y; ++Row)
    {
        const size_t At = RowText(Row).find(Before);
        if (At == std::string::npos)
            continue;
        for (int Column = int(At + Before.size()); Column < g_Renderer.m_BufferSize.X; ++Column)
            if (CellChar(Column, Row) == Character)
                return CellColor(Column, Row);
    }
    return -1;
}

}   // namespace

// A shot fired from the start flies through the centre cell; the sight draws one mark either side
// of that cell and nothing else, so what is in the line of fire stays visible.
TEST(Overlays, SightBracketsTheLineOfFire)
{
    RebuildContent();
    LookFromStart();
    g_Player.m_Location = Vector(0.0f, 0.0f, 0.5f);
    g_Player.m_Orientation = Vector();
    SpawnShot(g_Player.m_Location, g_Player.m_Orientation, &g_Player);
    SEntity* pShot = nullptr;
    for (unsigned Slot = 0; Slot < kNumShots; ++Slot)
        if (!g_Shots[Slot].m_Dead)
            pShot = &g_Shots[Slot];
    ASSERT_NE(pShot, nullptr);
    int ShotColumn = -1, ShotRow = -1;
    for (int Tick = 0; Tick < 4; ++Tick)
    {
        TickShot(*pShot, 0.25f);
        ASSERT_TRUE(MapToCell(pShot->m_Location, ShotColumn, ShotRow));
        EXPECT_EQ(ShotColumn, 40);
        EXPECT_EQ(ShotRow, 13);
    }

    g_Renderer.Clear();
    DrawSight();
    const std::vector<SCellPos> Cells = WrittenCells();
    ASSERT_EQ(Cells.size(), 2u);
    EXPECT_EQ(Cells[0], (SCellPos{ShotColumn - 1, ShotRow}));
    EXPECT_EQ(Cells[1], (SCellPos{ShotColumn + 1, ShotRow}));
    EXPECT_EQ(CellChar(ShotColumn - 1, ShotRow), '>');
    EXPECT_EQ(CellChar(ShotColumn + 1, ShotRow), '<');
}

// The pause line says so and how to go on, on one row, leaving the heads-up rows alone.
TEST(Overlays, PauseLineSaysHowToGoOn)
{
    g_Renderer.Clear();
    DrawPauseLine();
    const std::vector<SCellPos> Cells = WrittenCells();
    ASSERT_FALSE(Cells.empty());
    EXPECT_EQ(Cells.front().m_Row, Cells.back().m_Row);
    EXPECT_LT(Cells.front().m_Row, 20);
    const std::string Row = RowText(Cells.front().m_Row);
    EXPECT_NE(Row.find("Paused. P goes on"), std::string::npos) << Row;
}

// Over any picture the help leaves rows 23 and 24 as they were (an 80 x 24 terminal shows all of
// it), keeps every line inside its frame with a blank before the right edge, lists every key of
// this platform, and shows each pick-up and blip in the colour the game draws it in.
TEST(Overlays, HelpFitsAndShowsEverything)
{
    for (bool Exact : {true, false})
    {
        SCOPED_TRACE(Exact ? "exact keys" : "hold rule");
        g_Renderer.Clear();
        g_Renderer.FillRect('#', 7, 0, 0, 80, 25);
        SKeyReading Keys;
        Keys.m_Exact = Exact;
        Keys.m_pHow = Exact ? "keyboard protocol" : "autorepeat hold";
        DrawHelp(Keys);
        const std::string Screen = ScreenText();

        EXPECT_EQ(RowText(23), std::string(80, '#'));
        EXPECT_EQ(RowText(24), std::string(80, '#'));
        for (int Row = 0; Row <= 22; ++Row)
        {
            EXPECT_EQ(CellChar(0, Row), '#') << Row;
            EXPECT_EQ(CellChar(79, Row), '#') << Row;
            EXPECT_NE(std::string("+|").find(CellChar(1, Row)), std::string::npos) << Row;
            EXPECT_NE(std::string("+|").find(CellChar(78, Row)), std::string::npos) << Row;
            if (Row > 0 && Row < 22)
            {
                EXPECT_EQ(CellChar(77, Row), ' ') << "a line runs into the frame: " << RowText(Row);
            }
        }
        for (unsigned i = 0; i < kNumControlDefs; ++i)
        {
            if (!(kControlDefs[i].m_Platforms & kThisPlatform))
                continue;
            EXPECT_NE(Screen.find(kControlDefs[i].m_Keys), std::string::npos)
                << kControlDefs[i].m_Keys;
        }
        EXPECT_NE(Screen.find(Exact ? "are exact" : "sends no releases"), std::string::npos)
            << Screen;
        EXPECT_NE(Screen.find("Any key goes back"), std::string::npos) << Screen;

        EXPECT_EQ(ColorAfter("Pick-ups: ", '+'), kAttrBlipHeal);
        EXPECT_EQ(ColorAfter("heals a crack  ", '^'), kAttrBlipPower);
        EXPECT_EQ(ColorAfter("shots pierce  ", 'V'), kAttrBlipSpread);
        EXPECT_EQ(ColorAfter("ahead is up: ", 'O'), kAttrRadarFrame);
        EXPECT_EQ(ColorAfter(" you  ", 'X'), kAttrBlipShip);
        EXPECT_EQ(ColorAfter(" ship  ", 'X'), kAttrBlipBoss);
        EXPECT_EQ(ColorAfter(" boss  ", '*'), kAttrBlipShot);
    }
}
