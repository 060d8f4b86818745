// winconsole -- the Windows console as the renderer's console: sized, written whole once per frame,
// and given back as it was found.
//
// The cells are kept in memory as well (the --screen file reads them back), and each present is one
// WriteConsoleOutputA of all cells into the visible window, whose palette shows the attribute bytes
// as they are. A window smaller than the picture (Windows Terminal does not resize for a program)
// shows a centred request for a larger window instead, and the game goes on.
#pragma once

#include "memoryconsole.h"

#include <mutex>
#include <vector>
#include <windows.h>

class WinConsole : public MemoryConsole
{
public:
    // saves what Restore gives back, hides the cursor, sets raw input
    bool Take(char* pError, unsigned ErrorSize);
    // buffer size, window, cells, cursor and input mode as they were
    void Restore();
    HANDLE GetInputHandle() const { return m_Input; }

    // SetConsoleWindowInfo, absolute
    bool SetWindowInfo(const SSmallRect& Window) override;
    // SetConsoleScreenBufferSize, and the memory copy
    bool SetScreenBufferSize(SCoord Size) override;
    // the memory copy, then all of it to the console
    bool WriteOutput(const SCharInfo* pBuffer, SCoord BufferSize, SCoord BufferCoord,
                     const SSmallRect& WriteRegion) override;

private:
    void Present();

    HANDLE                     m_Output = nullptr;
    HANDLE                     m_Input = nullptr;
    CONSOLE_SCREEN_BUFFER_INFO m_SavedInfo = {};
    CONSOLE_CURSOR_INFO        m_SavedCursor = {};
    DWORD                      m_SavedInputMode = 0;
    bool                       m_HaveInputMode = false;
    std::vector<CHAR_INFO>     m_SavedCells;       // the window's cells before the game
    std::vector<CHAR_INFO>     m_MessageCells;     // the size request, at the window's size
    bool                       m_Taken = false;
    // the control handler gives back from a thread of its own
    std::mutex                 m_Lock;
};
