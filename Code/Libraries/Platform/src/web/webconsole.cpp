// webconsole -- the cells kept in memory, then shown on the page's canvas.
#include "webconsole.h"

#include "webpage.h"

bool WebConsole::WriteOutput(const SCharInfo* pBuffer, SCoord BufferSize, SCoord BufferCoord,
                             const SSmallRect& WriteRegion)
{
    if (!MemoryConsole::WriteOutput(pBuffer, BufferSize, BufferCoord, WriteRegion))
        return false;
    const SCoord Size = GetScreenSize();
    quarnix_page_present(GetCells(), Size.X, Size.Y);
    return true;
}
