// formatdecimal -- whole numbers as decimal text, safe inside a signal handler.
#include "formatdecimal.h"

unsigned FormatDecimal(char* pOut, unsigned Size, long long Value)
{
    // The magnitude is taken in unsigned arithmetic, where the most negative value has one too.
    unsigned long long Magnitude = Value < 0 ? 0ull - static_cast<unsigned long long>(Value) : static_cast<unsigned long long>(Value);
    char Digits[20];
    unsigned Count = 0;
    do
    {
        Digits[Count++] = char('0' + Magnitude % 10);
        Magnitude /= 10;
    } while (Magnitude);

    unsigned Length = Count + (Value < 0 ? 1 : 0);
    if (Length + 1 > Size)
    {
        if (Size > 0)
            pOut[0] = 0;
        return 0;
    }
    unsigned Position = 0;
    if (Value < 0)
        pOut[Position++] = '-';
    while (Count)
        pOut[Position++] = Digits[--Count];
    pOut[Position] = 0;
    return Length;
}
