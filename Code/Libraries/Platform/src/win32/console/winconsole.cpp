// winconsole -- the Windows console sized to the picture, written whole, and given back.
#include "winconsole.h"

#include "sizemessage.h"

#include <cstdio>

static_assert(sizeof(SCharInfo) == sizeof(CHAR_INFO), "cells go to the console unchanged");
static_assert(sizeof(SCoord) == sizeof(COORD) && sizeof(SSmallRect) == sizeof(SMALL_RECT),
              "coordinates go to the console unchanged");

bool WinConsole::Take(char* pError, unsigned ErrorSize)
{
    m_Output = GetStdHandle(STD_OUTPUT_HANDLE);
    m_Input = GetStdHandle(STD_INPUT_HANDLE);
    if (!GetConsoleScreenBufferInfo(m_Output, &m_SavedInfo))
    {
        snprintf(pError, ErrorSize, "standard output must be a console (or use --headless)");
        return false;
    }
    GetConsoleCursorInfo(m_Output, &m_SavedCursor);
    m_HaveInputMode = GetConsoleMode(m_Input, &m_SavedInputMode) != 0;

    const SMALL_RECT& Window = m_SavedInfo.srWindow;
    const COORD WindowSize = {SHORT(Window.Right - Window.Left + 1), SHORT(Window.Bottom - Window.Top + 1)};
    m_SavedCells.assign(size_t(WindowSize.X) * size_t(WindowSize.Y), CHAR_INFO());
    SMALL_RECT Region = Window;
    if (!ReadConsoleOutputA(m_Output, m_SavedCells.data(), WindowSize, {0, 0}, &Region))
        m_SavedCells.clear();

    CONSOLE_CURSOR_INFO Hidden = m_SavedCursor;
    Hidden.bVisible = FALSE;
    SetConsoleCursorInfo(m_Output, &Hidden);
    // Keys arrive as events, neither echoed nor gathered into lines; Ctrl+C stays a signal (the
    // control handler's), and quick edit is off so that a click cannot freeze the game.
    if (m_HaveInputMode)
        SetConsoleMode(m_Input, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    FlushConsoleInputBuffer(m_Input);
    // A window larger than the picture shows black around it rather than the shell's text.
    DWORD Filled = 0;
    const DWORD WindowCells = DWORD(m_SavedInfo.dwSize.X) * DWORD(WindowSize.Y);
    FillConsoleOutputCharacterA(m_Output, ' ', WindowCells, {0, Window.Top}, &Filled);
    FillConsoleOutputAttribute(m_Output, 0, WindowCells, {0, Window.Top}, &Filled);
    m_Taken = true;
    return true;
}

void WinConsole::Restore()
{
    std::lock_guard<std::mutex> Guard(m_Lock);
    if (!m_Taken)
        return;
    m_Taken = false;
    // The buffer cannot be smaller than the window: grow it, place the window, then fit it exactly.
    const bool Sized = SetConsoleScreenBufferSize(m_Output, m_SavedInfo.dwSize);
    SetConsoleWindowInfo(m_Output, TRUE, &m_SavedInfo.srWindow);
    if (!Sized)
        SetConsoleScreenBufferSize(m_Output, m_SavedInfo.dwSize);
    if (!m_SavedCells.empty())
    {
        const SMALL_RECT& Window = m_SavedInfo.srWindow;
        const COORD WindowSize = {SHORT(Window.Right - Window.Left + 1), SHORT(Window.Bottom - Window.Top + 1)};
        SMALL_RECT Region = Window;
        WriteConsoleOutputA(m_Output, m_SavedCells.data(), WindowSize, {0, 0}, &Region);
    }
    SetConsoleTextAttribute(m_Output, m_SavedInfo.wAttributes);
    SetConsoleCursorPosition(m_Output, m_SavedInfo.dwCursorPosition);
    SetConsoleCursorInfo(m_Output, &m_SavedCursor);
    // Keys typed during the game are not left for the shell.
    FlushConsoleInputBuffer(m_Input);
    if (m_HaveInputMode)
        SetConsoleMode(m_Input, m_SavedInputMode);
}

bool WinConsole::SetWindowInfo(const SSmallRect& Window)
{
    const SMALL_RECT Rect = {Window.Left, Window.Top, Window.Right, Window.Bottom};
    return SetConsoleWindowInfo(m_Output, TRUE, &Rect) != 0;
}

bool WinConsole::SetScreenBufferSize(SCoord Size)
{
    // The memory copy always takes the picture's size; the console may refuse (a window larger
    // than the picture), in which case the picture sits at the window's top-left corner.
    MemoryConsole::SetScreenBufferSize(Size);
    return SetConsoleScreenBufferSize(m_Output, {Size.X, Size.Y}) != 0;
}

bool WinConsole::WriteOutput(const SCharInfo* pBuffer, SCoord BufferSize, SCoord BufferCoord,
                             const SSmallRect& WriteRegion)
{
    if (!MemoryConsole::WriteOutput(pBuffer, BufferSize, BufferCoord, WriteRegion))
        return false;
    Present();
    return true;
}

void WinConsole::Present()
{
    std::lock_guard<std::mutex> Guard(m_Lock);
    CONSOLE_SCREEN_BUFFER_INFO Info;
    if (!m_Taken || !GetConsoleScreenBufferInfo(m_Output, &Info))
        return;
    const SCoord Size = GetScreenSize();
    const SMALL_RECT& Window = Info.srWindow;
    const int WindowColumns = Window.Right - Window.Left + 1;
    const int WindowRows = Window.Bottom - Window.Top + 1;
    if (WindowColumns >= Size.X && WindowRows >= Size.Y)
    {
        SMALL_RECT Region = {Window.Left, Window.Top, SHORT(Window.Left + Size.X - 1), SHORT(Window.Top + Size.Y - 1)};
        WriteConsoleOutputA(m_Output, reinterpret_cast<const CHAR_INFO*>(GetCells()), {Size.X, Size.Y}, {0, 0},
                            &Region);
        return;
    }
    m_MessageCells.resize(size_t(WindowColumns) * size_t(WindowRows));
    ComposeSizeMessage(reinterpret_cast<SCharInfo*>(m_MessageCells.data()), WindowColumns, WindowRows, Size.X,
                       Size.Y);
    SMALL_RECT Region = Window;
    WriteConsoleOutputA(m_Output, m_MessageCells.data(), {SHORT(WindowColumns), SHORT(WindowRows)}, {0, 0}, &Region);
}
