// webconsole -- the page's screen: the cells kept in memory and drawn on the page's canvas.
//
// Every write keeps the cells as the memory console does and then hands the whole screen to the
// page (platformpage.js), which redraws only the rows that changed since the last frame.
#pragma once

#include "memoryconsole.h"

class WebConsole : public MemoryConsole
{
public:
    // the cut region into memory, then the screen onto the canvas
    bool WriteOutput(const SCharInfo* pBuffer, SCoord BufferSize, SCoord BufferCoord,
                     const SSmallRect& WriteRegion) override;
};
