// asciirenderer -- the character-cell buffer, its drawing operations and its present.
#include "asciirenderer.h"

#include "engineassert.h"

static const int16_t kColumns = 80;
static const int16_t kRows = 25;

// One console per process: its handle and window are shared by every renderer.
ConsoleHandle ASCIIRenderer::m_hConsoleOutput = nullptr;
SSmallRect    ASCIIRenderer::m_WindowRect = {0, 0, 0, 0};

// Constructed during static initialisation, before the program entry runs.
ASCIIRenderer g_Renderer;

ASCIIRenderer::ASCIIRenderer()
    : m_Buffer(new SCharInfo[kColumns * kRows]), m_BufferSize{kColumns, kRows}
{
    Clear();
}

ASCIIRenderer::~ASCIIRenderer()
{
    delete[] m_Buffer;
    m_Buffer = nullptr;
}

// The window is set before the screen is sized, so the console never shows more than the buffer.
void ASCIIRenderer::Initialize()
{
    m_hConsoleOutput = PlatformGetStdConsoleOutput();
    m_WindowRect = SSmallRect{0, 0, kColumns - 1, kRows - 1};
    PlatformSetConsoleWindowInfo(m_hConsoleOutput, &m_WindowRect);
    PlatformSetConsoleScreenBufferSize(m_hConsoleOutput, SCoord{kColumns, kRows});
}

// The whole array goes to the console in one call; what actually changed on screen is the
// console's business. Without a console the present is still attempted and fails harmlessly in
// the platform layer.
void ASCIIRenderer::Draw()
{
    ASSERT(m_hConsoleOutput);
    PlatformWriteConsoleOutput(m_hConsoleOutput, m_Buffer, m_BufferSize, SCoord{0, 0}, &m_WindowRect);
}

void ASCIIRenderer::Clear()
{
    // Held in locals: a cell store could otherwise change the size or the pointer for the compiler.
    SCharInfo* const pCells = m_Buffer;
    const int NumCells = m_BufferSize.X * m_BufferSize.Y;
    for (int i = 0; i < NumCells; ++i)
        pCells[i] = SCharInfo{' ', 0};
}

void ASCIIRenderer::SetChar(char Character, int Attribute, int X, int Y)
{
    if (X < 0 || X >= m_BufferSize.X || Y < 0 || Y >= m_BufferSize.Y)
        return;
    m_Buffer[Y * m_BufferSize.X + X] = SCharInfo{uint8_t(Character), uint8_t(Attribute)};
}

void ASCIIRenderer::FillRect(char Character, int Attribute, int X, int Y, int Width, int Height)
{
    if (Width <= 0 || Height <= 0)
        return;
    int Right = X + Width - 1;
    int Bottom = Y + Height - 1;
    if (X < 0 || X >= m_BufferSize.X || Y < 0 || Y >= m_BufferSize.Y ||
        Right < 0 || Right >= m_BufferSize.X || Bottom < 0 || Bottom >= m_BufferSize.Y)
        return;
    for (int Row = Y; Row <= Bottom; ++Row)
        for (int Column = X; Column <= Right; ++Column)
            m_Buffer[Row * m_BufferSize.X + Column] = SCharInfo{uint8_t(Character), uint8_t(Attribute)};
}

// Only the start cell is tested; text that would run below the last row is dropped.
void ASCIIRenderer::DrawString(const char* pText, int Attribute, int X, int Y)
{
    if (!pText || X < 0 || X >= m_BufferSize.X || Y < 0 || Y >= m_BufferSize.Y)
        return;
    int Column = X;
    int Row = Y;
    for (const char* pCharacter = pText; *pCharacter && Row < m_BufferSize.Y; ++pCharacter)
    {
        if (*pCharacter == '\n')
        {
            Column = X;
            ++Row;
            continue;
        }
        m_Buffer[Row * m_BufferSize.X + Column] = SCharInfo{uint8_t(*pCharacter), uint8_t(Attribute)};
        if (++Column >= m_BufferSize.X)
        {
            Column = X;
            ++Row;
        }
    }
}
