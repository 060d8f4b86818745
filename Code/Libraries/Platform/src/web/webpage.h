// webpage -- the calls between the program and its page, both ways.
//
// The page's side is platformpage.js, linked into the page's program: it draws the cells on the
// canvas and turns the DOM's key, focus and visibility events into the calls at the bottom, which
// the program exports to it. Under Node there is no page: quarnix_page_open answers 0 and nothing
// else is called.
#pragma once

#include "platformconsole.h"

extern "C"
{
// The page's side.
// 1 when a page with a canvas is there, its event handlers then installed; 0 under Node
int quarnix_page_open();
// the screen's cells, row-major; the rows that changed are redrawn
void quarnix_page_present(const SCharInfo* pCells, int Columns, int Rows);
// the next picture draws every row, changed or not
void quarnix_page_repaint();
// the handlers removed; the last picture stays
void quarnix_page_close();
// the run has ended and the program is about to exit
void quarnix_page_ended(int ExitStatus);

// The program's side, called by the page's handlers between frames.
void PlatformPageKey(int VirtualKey, int Down);   // a true press or release
void PlatformPageFocusLost();                     // the page lost focus or was hidden: every key up
void PlatformPageResumed();                       // shown again after being hidden: a pause ends
void PlatformPageEnd();                           // the page is going: the run ends now
}
