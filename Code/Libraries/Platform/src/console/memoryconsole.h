// memoryconsole -- a console screen kept in memory: the headless game's screen, and the cell store
// under the terminal console.
//
// The screen starts as 80 x 25 blank cells with attribute 0 and reallocates only when its size
// changes. Writes follow the console's rules: the region is inclusive and is cut to both the screen
// and the source buffer, so no write ever reaches outside either.
#pragma once

#include "platformconsole.h"

class MemoryConsole : public IConsoleOutput
{
public:
    static const int kMaxColumns = 512;   // largest screen a size request may ask for
    static const int kMaxRows = 256;

    MemoryConsole();
    ~MemoryConsole() override;

    // accepted and ignored: memory has no window
    bool SetWindowInfo(const SSmallRect& Window) override;
    // new size, all cells blank; false outside 1 .. max
    bool SetScreenBufferSize(SCoord Size) override;
    // copies the cut region
    bool WriteOutput(const SCharInfo* pBuffer, SCoord BufferSize, SCoord BufferCoord,
                     const SSmallRect& WriteRegion) override;
    // copies the top-left part, blanks beyond the screen
    bool ReadOutput(SCharInfo* pBuffer, SCoord BufferSize) override;

    // columns and rows
    SCoord           GetScreenSize() const { return m_Size; }
    // row-major, GetScreenSize().X per row
    const SCharInfo* GetCells() const { return m_pCells; }
    // successful WriteOutput calls
    unsigned         GetWriteCount() const { return m_WriteCount; }

private:
    MemoryConsole(const MemoryConsole&) = delete;
    MemoryConsole& operator=(const MemoryConsole&) = delete;

    SCharInfo* m_pCells = nullptr;
    SCoord     m_Size = {0, 0};
    unsigned   m_WriteCount = 0;
};
