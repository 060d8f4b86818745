// asciirenderer -- the 80 x 25 character-cell buffer the game draws into, and its present.
//
// The cells are in the console's CHAR_INFO layout (a 16-bit character, then a 16-bit attribute of
// which only the low 8 bits are ever stored), row-major: cell (x, y) is m_Buffer[y * m_BufferSize.X
// + x], row 0 at the top. Every clipping test compares against m_BufferSize. The array is
// allocated once at construction and no operation allocates; drawing code may also write
// m_Buffer directly, doing its own range tests.
#pragma once

#include "platformconsole.h"

class ASCIIRenderer
{
public:
    ASCIIRenderer();    // allocates the 80 x 25 cells, all blank with attribute 0
    ~ASCIIRenderer();   // releases the cells

    // Takes standard output's console and asks it for an 80 x 25 window and screen.
    void Initialize();
    void Draw();        // presents the whole array in the console's region (0,0)-(79,24)
    void Clear();       // every cell blank (32) with attribute 0
    // One cell; nothing outside the buffer.
    void SetChar(char Character, int Attribute, int X, int Y);
    // All or nothing: both corners inside.
    void FillRect(char Character, int Attribute, int X, int Y, int Width, int Height);
    // Newline and wrap return to column X.
    void DrawString(const char* pText, int Attribute, int X, int Y);

    SCharInfo* m_Buffer;       // m_BufferSize.X * m_BufferSize.Y cells, owned
    SCoord     m_BufferSize;   // X columns (80), Y rows (25)

    static ConsoleHandle m_hConsoleOutput;   // the console presented to; null until Initialize
    // The requested window and the target region of every present.
    static SSmallRect    m_WindowRect;
};

extern ASCIIRenderer g_Renderer;   // the game's one renderer
