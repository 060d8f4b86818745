// sizemessage -- the centred request for a larger window, as cells.
#include "sizemessage.h"

#include <cstdio>
#include <cstring>

static const uint16_t kSizeMessageAttribute = 7;   // light grey on black, as plain console text

void ComposeSizeMessage(SCharInfo* pCells, int Columns, int Rows, int NeededColumns, int NeededRows)
{
    if (!pCells || Columns <= 0 || Rows <= 0)
        return;
    for (int Index = 0; Index < Columns * Rows; ++Index)
        pCells[Index] = {' ', kSizeMessageAttribute};

    char Lines[3][96];
    snprintf(Lines[0], sizeof(Lines[0]), "Please make this window larger.");
    snprintf(Lines[1], sizeof(Lines[1]), "The game needs %d x %d characters;", NeededColumns, NeededRows);
    snprintf(Lines[2], sizeof(Lines[2]), "this window has %d x %d.", Columns, Rows);
    const int LineCount = 3;
    const int Top = Rows > LineCount ? (Rows - LineCount) / 2 : 0;
    for (int Line = 0; Line < LineCount && Top + Line < Rows; ++Line)
    {
        int Length = int(strlen(Lines[Line]));
        if (Length > Columns)
            Length = Columns;
        SCharInfo* pRow = pCells + (Top + Line) * Columns + (Columns - Length) / 2;
        for (int Index = 0; Index < Length; ++Index)
            pRow[Index].m_Char = uint16_t((unsigned char)Lines[Line][Index]);
    }
}
