// Tests of the centred request for a larger window.
#include "sizemessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string RowText(const std::vector<SCharInfo>& Cells, int Columns, int Row)
{
    std::string Text;
    for (int Column = 0; Column < Columns; ++Column)
        Text += char(Cells[size_t(Row * Columns + Column)].m_Char);
    return Text;
}

} // namespace

// The three lines sit centred in the middle rows; every other cell is a blank.
TEST(SizeMessage, CentredInTheWindow)
{
    const int Columns = 60, Rows = 20;
    std::vector<SCharInfo> Cells(Columns * Rows, SCharInfo{'x', 0});
    ComposeSizeMessage(Cells.data(), Columns, Rows, 80, 25);

    const std::string First = "Please make this window larger.";
    EXPECT_EQ(RowText(Cells, Columns, 8).find(First), size_t(Columns - First.size()) / 2);
    EXPECT_NE(RowText(Cells, Columns, 9).find("The game needs 80 x 25 characters;"), std::string::npos);
    EXPECT_NE(RowText(Cells, Columns, 10).find("this window has 60 x 20."), std::string::npos);
    EXPECT_EQ(RowText(Cells, Columns, 7), std::string(Columns, ' '));
    EXPECT_EQ(RowText(Cells, Columns, 11), std::string(Columns, ' '));
    for (const SCharInfo& Cell : Cells)
        EXPECT_NE(Cell.m_Attributes & 0xF, 0) << "text must be visible";
}

// A window narrower and lower than the text keeps what fits and writes nothing outside.
TEST(SizeMessage, CutToTinyWindows)
{
    std::vector<SCharInfo> Cells(10 * 2 + 1, SCharInfo{'x', 0});
    ComposeSizeMessage(Cells.data(), 10, 2, 80, 25);
    EXPECT_EQ(RowText(Cells, 10, 0), "Please mak");
    EXPECT_EQ(RowText(Cells, 10, 1), "The game n");
    EXPECT_EQ(Cells[20].m_Char, 'x');
}
