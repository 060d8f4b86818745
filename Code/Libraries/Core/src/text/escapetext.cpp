// escapetext -- bytes from a file made safe to show in a message on a terminal.
#include "escapetext.h"

void EscapeText(const char* pBytes, size_t Length, char* pOut, unsigned OutSize)
{
    static const char kHexDigits[] = "0123456789abcdef";
    if (OutSize == 0)
        return;
    unsigned Used = 0;
    for (size_t i = 0; i < Length; ++i)
    {
        const unsigned char Byte = (unsigned char)pBytes[i];
        char Escaped[4];
        unsigned Size = 0;
        if (Byte == '\\')
        {
            Escaped[Size++] = '\\';
            Escaped[Size++] = '\\';
        }
        else if (Byte >= 32 && Byte < 127)
            Escaped[Size++] = char(Byte);
        else
        {
            Escaped[Size++] = '\\';
            Escaped[Size++] = 'x';
            Escaped[Size++] = kHexDigits[Byte >> 4];
            Escaped[Size++] = kHexDigits[Byte & 15];
        }
        // An escape is shown whole or not at all, and the terminator always fits.
        if (Used + Size >= OutSize)
            break;
        for (unsigned j = 0; j < Size; ++j)
            pOut[Used++] = Escaped[j];
    }
    pOut[Used] = 0;
}
