// platformconsole -- the character-cell console that standard output shows.
//
// The cells keep the console's CHAR_INFO layout (a 16-bit character whose low byte is the code, then
// a 16-bit attribute: low nibble foreground, high nibble background, bits blue 1, green 2, red 4,
// intensity 8), so a cell array goes to the console unchanged. Which console answers is installed at
// run time: the terminal back-end in a live game, a memory console in headless runs and tests.
#pragma once

#include <cstdint>

struct SCharInfo
{
    uint16_t m_Char;         // character code in the low byte
    uint16_t m_Attributes;   // colour attribute in the low byte
};

struct SCoord
{
    int16_t X;   // column, or number of columns
    int16_t Y;   // row, or number of rows
};

struct SSmallRect
{
    int16_t Left;     // all four inclusive
    int16_t Top;
    int16_t Right;
    int16_t Bottom;
};

// A console screen of cells. A null console handle is accepted by every Platform* call below and
// makes it fail without effect.
class IConsoleOutput
{
public:
    virtual ~IConsoleOutput() {}
    // asks for a visible window of this rectangle
    virtual bool SetWindowInfo(const SSmallRect& Window) = 0;
    // sets the number of columns and rows of the screen
    virtual bool SetScreenBufferSize(SCoord Size) = 0;
    // copies cells from the buffer into the region and shows them
    virtual bool WriteOutput(const SCharInfo* pBuffer, SCoord BufferSize, SCoord BufferCoord,
                             const SSmallRect& WriteRegion) = 0;
    // copies the screen's cells (top-left part of that size)
    virtual bool ReadOutput(SCharInfo* pBuffer, SCoord BufferSize) = 0;
};

typedef IConsoleOutput* ConsoleHandle;

// installs the console of standard output (null: none)
void          PlatformSetStdConsoleOutput(ConsoleHandle Console);
// the installed console, or null
ConsoleHandle PlatformGetStdConsoleOutput();
bool          PlatformSetConsoleWindowInfo(ConsoleHandle Console, const SSmallRect* pWindow);
bool          PlatformSetConsoleScreenBufferSize(ConsoleHandle Console, SCoord Size);
bool          PlatformWriteConsoleOutput(ConsoleHandle Console, const SCharInfo* pBuffer, SCoord BufferSize,
                                         SCoord BufferCoord, const SSmallRect* pWriteRegion);
bool          PlatformReadConsoleOutput(ConsoleHandle Console, SCharInfo* pBuffer, SCoord BufferSize);
