// drawlinetests -- the cell walk of a line: the examples, and the screen-clipped walk against the
// plain walk over every cell.
#include "worldtestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

// The plain walk: every cell from the start to the end, off-screen ones included, in order.
std::vector<SCellPos> PlainWalkOnScreen(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    std::vector<SCellPos> Cells;
    const bool Steep = (y1 > y0 ? y1 - y0 : y0 - y1) > (x1 > x0 ? x1 - x0 : x0 - x1);
    const int64_t a0 = Steep ? y0 : x0, a1 = Steep ? y1 : x1;
    const int64_t b0 = Steep ? x0 : y0, b1 = Steep ? x1 : y1;
    const int64_t dA = a1 > a0 ? a1 - a0 : a0 - a1;
    const int64_t dB = b1 > b0 ? b1 - b0 : b0 - b1;
    const int64_t StepA = a0 < a1 ? 1 : -1;
    const int64_t StepB = b0 < b1 ? 1 : -1;
    int64_t Error = 0;
    int64_t b = b0;
    for (int64_t a = a0; (a0 < a1 && a <= a1) || (a0 > a1 && a >= a1); a += StepA)
    {
        const int64_t Column = Steep ? b : a;
        const int64_t Row = Steep ? a : b;
        if (Column >= 0 && Column <= 79 && Row >= 0 && Row <= 24)
            Cells.push_back(SCellPos{int(Column), int(Row)});
        Error += dB;
        if (2 * Error >= dA)
        {
            b += StepB;
            Error -= dA;
        }
    }
    return Cells;
}

// The cells DrawLine writes, in row order; each line is drawn alone on a cleared screen.
std::vector<SCellPos> DrawnCells(int x0, int y0, int x1, int y1)
{
    g_Renderer.Clear();
    DrawLine(x0, y0, x1, y1, '#', 7);
    return WrittenCells();
}

// The plain walk's cells in row order, for comparison with a screen read back row by row.
std::vector<SCellPos> SortedByRow(std::vector<SCellPos> Cells)
{
    std::sort(Cells.begin(), Cells.end(), [](const SCellPos& A, const SCellPos& B) {
        return A.m_Row != B.m_Row ? A.m_Row < B.m_Row : A.m_Column < B.m_Column;
    });
    return Cells;
}

}  // namespace

// The documented examples, with the line's character and colour in every written cell.
TEST(DrawLine, WritesTheDocumentedCells)
{
    struct SCase
    {
        int x0, y0, x1, y1;
        std::vector<SCellPos> Expected;
    };
    const SCase Cases[] = {
        {10, 5, 13, 6, {{10, 5}, {11, 5}, {12, 6}, {13, 6}}},
        {7, 3, 7, 3, {}},
        {2, 0, 2, 4, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {13, 6, 10, 5, {{10, 5}, {11, 5}, {12, 6}, {13, 6}}},   // walked backwards
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {78, 23, 81, 23, {{78, 23}, {79, 23}}},                 // the walk runs off the right edge
    };
    for (const SCase& Case : Cases)
    {
        const std::vector<SCellPos> Cells = DrawnCells(Case.x0, Case.y0, Case.x1, Case.y1);
        EXPECT_EQ(Cells, Case.Expected) << Case.x0 << "," << Case.y0 << " to " << Case.x1 << "," << Case.y1;
        for (const SCellPos& Cell : Cells)
        {
            EXPECT_EQ(CellChar(Cell.m_Column, Cell.m_Row), '#');
            EXPECT_EQ(CellColor(Cell.m_Column, Cell.m_Row), 7);
        }
    }
}

// Lines with ends anywhere, most of them far outside the screen: the clipped walk writes exactly
// the on-screen cells of the plain walk. The plain walk visits each on-screen cell at most once, so
// equal sets are equal sequences in walk order.
TEST(DrawLine, ClippedWalkWritesExactlyThePlainWalksCells)
{
    std::mt19937 Generator(12345);
    const int Ranges[] = {40, 200, 5000, 100000};   // half-widths of the boxes the ends come from
    auto End = [&](int Range, int Centre) { return std::uniform_int_distribution<int>(Centre - Range, Centre + Range)(Generator); };

    int Lines = 0;
    int LinesWithCells = 0;
    for (int Round = 0; Round < 4000; ++Round)
    {
        const int StartRange = Ranges[Round % 4];
        const int EndRange = Ranges[(Round / 4) % 4];
        const int x0 = End(StartRange, 40), y0 = End(StartRange, 12);
        const int x1 = End(EndRange, 40), y1 = End(EndRange, 12);
        const std::vector<SCellPos> Expected = SortedByRow(PlainWalkOnScreen(x0, y0, x1, y1));
        ASSERT_EQ(DrawnCells(x0, y0, x1, y1), Expected) << x0 << "," << y0 << " to " << x1 << "," << y1;
        ++Lines;
        LinesWithCells += Expected.empty() ? 0 : 1;
    }
    EXPECT_GT(LinesWithCells, Lines / 4);   // the sample really crosses the screen often
}

// Lines that graze the screen from far away: through a corner, along an edge, and one cell past it.
TEST(DrawLine, GrazingLinesMatchThePlainWalk)
{
    const int Lines[][4] = {
        {-60000, -20000, 80, 25},  {-60000, -20000, 79, 24}, {100000, 0, -100000, 1},   {-100000, 24, 100000, 25},
        {0, -99999, 79, 99999},    {80, -99999, 80, 99999},  {-1, -50000, -1, 50000},   {79, 50000, -3000, -70000},
        {-99999, 99998, 99999, -99998}, {30, 12, 99999, 13},
    };
    for (const int* Line : Lines)
        EXPECT_EQ(DrawnCells(Line[0], Line[1], Line[2], Line[3]), SortedByRow(PlainWalkOnScreen(Line[0], Line[1], Line[2], Line[3])))
            << Line[0] << "," << Line[1] << " to " << Line[2] << "," << Line[3];
}

// Ends at the limits of 32-bit cells: no overflow, and the on-screen stretch is right.
TEST(DrawLine, ExtremeEndsWriteTheOnScreenStretch)
{
    std::vector<SCellPos> Row5;
    for (int Column = 0; Column <= 79; ++Column)
        Row5.push_back(SCellPos{Column, 5});
    EXPECT_EQ(DrawnCells(INT_MIN, 5, INT_MAX, 5), Row5);
    EXPECT_EQ(DrawnCells(INT_MAX, 5, INT_MIN, 5), Row5);

    std::vector<SCellPos> Column40;
    for (int Row = 0; Row <= 24; ++Row)
        Column40.push_back(SCellPos{40, Row});
    EXPECT_EQ(DrawnCells(40, INT_MAX, 40, INT_MIN), Column40);

    std::vector<SCellPos> Diagonal;
    for (int i = 0; i <= 24; ++i)
        Diagonal.push_back(SCellPos{i, i});
    EXPECT_EQ(DrawnCells(-1000000000, -1000000000, 1000000000, 1000000000), Diagonal);
    EXPECT_EQ(DrawnCells(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Diagonal);   // 2^32 - 1 steps: one cell each on the diagonal

    EXPECT_TRUE(DrawnCells(INT_MIN, INT_MAX, INT_MAX, INT_MIN).empty());   // crosses row -1 - x: never on screen
    EXPECT_TRUE(DrawnCells(INT_MIN, INT_MIN, INT_MIN, INT_MAX).empty());
}
