// sizemessage -- the centred request for a larger window.
#include "sizemessage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Does the centring arithmetic once, in the constructor, so that ComposeSizeMessage only has to
// copy characters to the positions it reads back.
static const uint16_t kSizeMessageAttribute = 7;   // light grey on black, as plain console text

SizeMessage::SizeMessage(int WindowColumns, int WindowRows, int NeededColumns, int NeededRows, const char* pHint)
{
    snprintf(m_Text[0], sizeof(m_Text[0]), "Please make this window larger.");
    snprintf(m_Text[1], sizeof(m_Text[1]), "The game needs %d x %d characters;", NeededColumns, NeededRows);
    snprintf(m_Text[2], sizeof(m_Text[2]), "this window has %d x %d.", WindowColumns, WindowRows);
    snprintf(m_Text[3], sizeof(m_Text[3]), "%s", pHint ? pHint : "");
    const int Lines = pHint ? 4 : 3;
    // An odd spare row goes below the text: 24 rows with 3 lines start at row 10, leaving 11 rows
    // under them.
    m_Top = WindowRows > Lines ? (WindowRows - Lines) / 2 : 0;
    // the top is row 0 when they do not all fit
    m_LineCount = std::max(0, std::min(Lines, WindowRows));
    for (int Line = 0; Line < m_LineCount; ++Line)
    {
        // Cutting the length first keeps the column from going negative: the 31-character first
        // line starts at column 24 of 80, and at column 0 of 20 with 20 characters kept.
        m_Length[Line] = std::max(0, std::min(int(strlen(m_Text[Line])), WindowColumns));
        m_Column[Line] = (WindowColumns - m_Length[Line]) / 2;
    }
}

void ComposeSizeMessage(SCharInfo* pCells, int Columns, int Rows, int NeededColumns, int NeededRows)
{
    if (!pCells || Columns <= 0 || Rows <= 0)
        return;
    for (int Index = 0; Index < Columns * Rows; ++Index)
        pCells[Index] = {' ', kSizeMessageAttribute};

    const SizeMessage Message(Columns, Rows, NeededColumns, NeededRows);
    for (int Line = 0; Line < Message.GetLineCount(); ++Line)
    {
        SCharInfo* pRow = pCells + Message.GetRow(Line) * Columns + Message.GetColumn(Line);
        // Only the character is replaced, so the attribute from the blank fill stays; the layout's
        // cuts keep the index inside the row.
        for (int Index = 0; Index < Message.GetLength(Line); ++Index)
            pRow[Index].m_Char = uint16_t((unsigned char)Message.GetText(Line)[Index]);
    }
}
