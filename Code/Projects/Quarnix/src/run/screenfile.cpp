// screenfile -- the last presented frame written as text, for --screen.
#include "screenfile.h"

#include "asciirenderer.h"
#include "platformfiles.h"

// The last presented frame as text: 25 lines of the characters, an empty line, then 25 lines of
// the attributes as two lower-case hex digits per cell.
bool WriteScreenFile(const char* pFileName, char* pError, unsigned ErrorSize)
{
    static const char kHexDigits[] = "0123456789abcdef";
    const SCoord Size = g_Renderer.m_BufferSize;
    // Each row's characters and newline, the empty line, each row's attributes and newline.
    const size_t Length = size_t(Size.Y) * size_t(Size.X + 1) + 1 + size_t(Size.Y) * size_t(2 * Size.X + 1);
    char* pText = new char[Length];
    char* pCursor = pText;
    for (int Row = 0; Row < Size.Y; ++Row)
    {
        for (int Column = 0; Column < Size.X; ++Column)
        {
            unsigned Character = g_Renderer.m_Buffer[Row * Size.X + Column].m_Char & 0xFF;
            *pCursor++ = Character >= 32 && Character < 127 ? char(Character) : '?';
        }
        *pCursor++ = '\n';
    }
    *pCursor++ = '\n';
    for (int Row = 0; Row < Size.Y; ++Row)
    {
        for (int Column = 0; Column < Size.X; ++Column)
        {
            const unsigned Attributes = g_Renderer.m_Buffer[Row * Size.X + Column].m_Attributes & 0xFF;
            *pCursor++ = kHexDigits[Attributes >> 4];
            *pCursor++ = kHexDigits[Attributes & 15];
        }
        *pCursor++ = '\n';
    }
    const bool Written = PlatformWriteWholeFile(pFileName, pText, Length, pError, ErrorSize);
    delete[] pText;
    return Written;
}
