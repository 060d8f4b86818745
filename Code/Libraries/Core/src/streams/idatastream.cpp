// idatastream -- formatted writing shared by every stream.
#include "idatastream.h"

#include <cstdio>
#include <new>

int WriteFormatted(IDataStream* pStream, const char* pFormat, va_list Arguments)
{
    va_list Measure;
    // A va_list can be walked only once, so the measuring pass uses up a copy and Arguments stays
    // fresh for the pass that fills the buffer, terminator included.
    va_copy(Measure, Arguments);
    const int Length = vsnprintf(nullptr, 0, pFormat, Measure);
    va_end(Measure);
    if (Length < 0)
        return 0;

    char* pText = new (std::nothrow) char[size_t(Length) + 1];
    if (!pText)
        return 0;
    vsnprintf(pText, size_t(Length) + 1, pFormat, Arguments);
    const int Result = pStream->Write(Length, pText);
    delete[] pText;
    return Result;
}
