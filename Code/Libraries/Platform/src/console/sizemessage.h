// sizemessage -- the centred request for a larger window, shown in place of a picture that does
// not fit: laid out once here for the console (as cells) and the terminal (as cursor moves).
#pragma once

#include "platformconsole.h"

// The request's lines laid out in a window: "Please make this window larger.", what the picture
// needs, what the window has, and a hint when given (how to get that size, say inside tmux). Each
// line is centred and cut to the window's width; lines below the window's last row are left out.
class SizeMessage
{
public:
    static const int kMostLines = 4;

    SizeMessage(int WindowColumns, int WindowRows, int NeededColumns, int NeededRows, const char* pHint = nullptr);

    // the lines that fit below the window's top
    int         GetLineCount() const { return m_LineCount; }
    // a line's text, whole
    const char* GetText(int Line) const { return m_Text[Line]; }
    // how much of it fits the width
    int         GetLength(int Line) const { return m_Length[Line]; }
    // the window column it starts at
    int         GetColumn(int Line) const { return m_Column[Line]; }
    // the window row it is on
    int         GetRow(int Line) const { return m_Top + Line; }

private:
    char m_Text[kMostLines][96];
    int  m_Length[kMostLines] = {};
    int  m_Column[kMostLines] = {};
    int  m_LineCount = 0;
    int  m_Top = 0;
};

// Fills Columns x Rows cells with blanks and the request's lines, in plain console text.
void ComposeSizeMessage(SCharInfo* pCells, int Columns, int Rows, int NeededColumns, int NeededRows);
