// reportkeeper -- report texts kept while the game's screen is up.
#include "reportkeeper.h"

#include "formatdecimal.h"

#include <cstdio>
#include <cstring>

// Gathers report texts in one fixed buffer through Keep, the shared append. KeepStandardText also
// saves the beginning of its text, which KeepDebugText compares against to skip the second copy.
// Once the buffer is full, Keep counts the lost bytes, and FormatDroppedLine puts that count into
// words.
void ReportKeeper::KeepStandardText(const char* pText)
{
    Keep(pText);
    snprintf(m_LastStandardText, sizeof(m_LastStandardText), "%s", pText);
}

void ReportKeeper::KeepDebugText(const char* pText)
{
    // The saved copy ends after 255 bytes, so no more are compared and a longer repeat still
    // matches.
    if (strncmp(pText, m_LastStandardText, sizeof(m_LastStandardText) - 1) == 0)
        return;
    Keep(pText);
}

unsigned ReportKeeper::FormatDroppedLine(char* pLine, unsigned Size) const
{
    static const char kStart[] = "(";
    static const char kEnd[] = " more bytes of reports were not kept)\n";
    char Count[24];
    if (m_Dropped == 0 || Size == 0)
        return 0;
    const unsigned CountLength = FormatDecimal(Count, sizeof(Count), (long long)m_Dropped);
    const unsigned Length = unsigned(sizeof(kStart) - 1) + CountLength + unsigned(sizeof(kEnd) - 1);
    if (Length + 1 > Size)
    {
        pLine[0] = 0;
        return 0;
    }
    memcpy(pLine, kStart, sizeof(kStart) - 1);
    memcpy(pLine + sizeof(kStart) - 1, Count, CountLength);
    memcpy(pLine + sizeof(kStart) - 1 + CountLength, kEnd, sizeof(kEnd));
    return Length;
}

void ReportKeeper::Clear()
{
    m_Text[0] = 0;
    m_Length = 0;
    m_Dropped = 0;
    m_LastStandardText[0] = 0;
}

void ReportKeeper::Keep(const char* pText)
{
    const unsigned Length = unsigned(strlen(pText));
    const unsigned Kept = m_Length;
    // m_Length never exceeds kSize, so the subtraction cannot wrap: with 65530 bytes kept, a
    // 10-byte text adds 6 and drops 4.
    const unsigned Copy = Length < kSize - Kept ? Length : kSize - Kept;
    memcpy(m_Text + Kept, pText, Copy);
    m_Text[Kept + Copy] = 0;
    m_Length = Kept + Copy;
    m_Dropped += Length - Copy;
}
