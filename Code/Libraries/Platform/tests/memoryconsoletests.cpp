// Tests of the memory console: writes and reads cut to the screen and the source.
#include "memoryconsole.h"

#include <gtest/gtest.h>

#include <vector>

// A region reaching past the screen or past the source buffer writes only the overlap.
TEST(MemoryConsole, CutsWritesToScreenAndSource)
{
    MemoryConsole Console;
    std::vector<SCharInfo> Source(4 * 3, SCharInfo{'x', 7});
    EXPECT_TRUE(Console.WriteOutput(Source.data(), SCoord{4, 3}, SCoord{1, 1}, SSmallRect{78, 23, 85, 30}));
    const SCharInfo* pCells = Console.GetCells();
    EXPECT_EQ(pCells[23 * 80 + 78].m_Char, 'x');
    EXPECT_EQ(pCells[24 * 80 + 79].m_Char, 'x');
    EXPECT_EQ(pCells[23 * 80 + 77].m_Char, ' ');
    EXPECT_EQ(pCells[22 * 80 + 78].m_Char, ' ');

    // The source has columns 1 to 3 left from column 1: the fourth screen column stays blank.
    EXPECT_TRUE(Console.WriteOutput(Source.data(), SCoord{4, 3}, SCoord{1, 0}, SSmallRect{0, 0, 9, 0}));
    EXPECT_EQ(pCells[2].m_Char, 'x');
    EXPECT_EQ(pCells[3].m_Char, ' ');
}

// Reading gives the top-left part, blanks past the screen; a new size starts blank.
TEST(MemoryConsole, ReadsAndResizes)
{
    MemoryConsole Console;
    EXPECT_FALSE(Console.SetScreenBufferSize(SCoord{0, 25}));
    EXPECT_FALSE(Console.SetScreenBufferSize(SCoord{80, 1000}));
    ASSERT_TRUE(Console.SetScreenBufferSize(SCoord{2, 2}));
    SCharInfo One = {'a', 0x1F};
    Console.WriteOutput(&One, SCoord{1, 1}, SCoord{0, 0}, SSmallRect{1, 1, 1, 1});
    SCharInfo Read[3 * 3];
    ASSERT_TRUE(Console.ReadOutput(Read, SCoord{3, 3}));
    EXPECT_EQ(Read[4].m_Char, 'a');
    EXPECT_EQ(Read[4].m_Attributes, 0x1F);
    EXPECT_EQ(Read[8].m_Char, ' ');
    ASSERT_TRUE(Console.SetScreenBufferSize(SCoord{80, 25}));
    EXPECT_EQ(Console.GetCells()[81].m_Char, ' ');
}
