// memoryconsole -- a console screen kept in memory.
#include "memoryconsole.h"

#include <algorithm>
#include <cstring>

// Keeps a screen as one row-major heap array that is replaced only when its dimensions change.
// Writes are cut to a rectangle valid in both the caller's buffer and the screen, then copied row
// by row; reads go the other way and pad with blanks.
static const SCharInfo kBlankCell = {' ', 0};

MemoryConsole::MemoryConsole()
{
    // The size is still 0 x 0 and the pointer null here, so this call always allocates the first
    // array.
    SetScreenBufferSize(SCoord{80, 25});
}

MemoryConsole::~MemoryConsole()
{
    delete[] m_pCells;
}

bool MemoryConsole::SetWindowInfo(const SSmallRect&)
{
    return true;
}

bool MemoryConsole::SetScreenBufferSize(SCoord Size)
{
    if (Size.X < 1 || Size.Y < 1 || Size.X > kMaxColumns || Size.Y > kMaxRows)
        return false;
    if (Size.X != m_Size.X || Size.Y != m_Size.Y)
    {
        delete[] m_pCells;
        m_pCells = new SCharInfo[Size.X * Size.Y];
        m_Size = Size;
    }
    // Runs even when the size is unchanged, so asking for the current size again clears the
    // screen.
    for (int i = 0; i < m_Size.X * m_Size.Y; ++i)
        m_pCells[i] = kBlankCell;
    return true;
}

bool MemoryConsole::WriteOutput(const SCharInfo* pBuffer, SCoord BufferSize, SCoord BufferCoord,
                                const SSmallRect& WriteRegion)
{
    if (!pBuffer || BufferSize.X < 1 || BufferSize.Y < 1)
        return false;
    // The region cut once to the screen and to the source buffer; then whole rows are copied.
    const int ColumnShift = WriteRegion.Left - BufferCoord.X;   // screen column of source column 0
    // With Left -2 and BufferCoord.X 0, ColumnShift is -2; the cut starts at screen column 0,
    // which reads source column 2.
    const int RowShift = WriteRegion.Top - BufferCoord.Y;       // screen row of source row 0
    const int Left = std::max({int(WriteRegion.Left), 0, ColumnShift});
    const int Right = std::min({int(WriteRegion.Right), m_Size.X - 1, ColumnShift + BufferSize.X - 1});
    const int Top = std::max({int(WriteRegion.Top), 0, RowShift});
    const int Bottom = std::min({int(WriteRegion.Bottom), m_Size.Y - 1, RowShift + BufferSize.Y - 1});
    for (int Row = Top; Row <= Bottom && Left <= Right; ++Row)
    {
        const SCharInfo* pSource = pBuffer + (Row - RowShift) * BufferSize.X + (Left - ColumnShift);
        memcpy(m_pCells + Row * m_Size.X + Left, pSource, size_t(Right - Left + 1) * sizeof(SCharInfo));
    }
    // Counts calls whose cut region was empty too; only a bad buffer is refused.
    ++m_WriteCount;
    return true;
}

bool MemoryConsole::ReadOutput(SCharInfo* pBuffer, SCoord BufferSize)
{
    if (!pBuffer || BufferSize.X < 1 || BufferSize.Y < 1)
        return false;
    for (int Row = 0; Row < BufferSize.Y; ++Row)
        for (int Column = 0; Column < BufferSize.X; ++Column)
            pBuffer[Row * BufferSize.X + Column] = (Row < m_Size.Y && Column < m_Size.X)
                                                       ? m_pCells[Row * m_Size.X + Column]
                                                       : kBlankCell;
    return true;
}
