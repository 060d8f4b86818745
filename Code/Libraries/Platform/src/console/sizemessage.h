// sizemessage -- the cells of a centred request for a larger window, shown in place of a picture
// that does not fit.
#pragma once

#include "platformconsole.h"

// Fills Columns x Rows cells with blanks and the three centred lines (each cut to the width):
// "Please make this window larger.", what the picture needs and what the window has.
void ComposeSizeMessage(SCharInfo* pCells, int Columns, int Rows, int NeededColumns, int NeededRows);
