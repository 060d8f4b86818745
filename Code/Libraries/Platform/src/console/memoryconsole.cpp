// memoryconsole -- a console screen kept in memory.
#include "memoryconsole.h"

static const SCharInfo kBlankCell = {' ', 0};

MemoryConsole::MemoryConsole()
{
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
    for (int i = 0; i < m_Size.X * m_Size.Y; ++i)
        m_pCells[i] = kBlankCell;
    return true;
}

bool MemoryConsole::WriteOutput(const SCharInfo* pBuffer, SCoord BufferSize, SCoord BufferCoord,
                                const SSmallRect& WriteRegion)
{
    if (!pBuffer || BufferSize.X < 1 || BufferSize.Y < 1)
        return false;
    for (int Row = WriteRegion.Top; Row <= WriteRegion.Bottom; ++Row)
    {
        int SourceRow = BufferCoord.Y + Row - WriteRegion.Top;
        if (Row < 0 || Row >= m_Size.Y || SourceRow < 0 || SourceRow >= BufferSize.Y)
            continue;
        for (int Column = WriteRegion.Left; Column <= WriteRegion.Right; ++Column)
        {
            int SourceColumn = BufferCoord.X + Column - WriteRegion.Left;
            if (Column < 0 || Column >= m_Size.X || SourceColumn < 0 || SourceColumn >= BufferSize.X)
                continue;
            m_pCells[Row * m_Size.X + Column] = pBuffer[SourceRow * BufferSize.X + SourceColumn];
        }
    }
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
