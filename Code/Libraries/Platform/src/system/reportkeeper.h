// reportkeeper -- report texts kept in memory while the game's screen is up, to be written out once
// it is given back (on the terminal and on the Windows console alike).
//
// Allocates nothing: the texts go into a fixed 64 KiB, and what does not fit is counted. The print
// manager sends each report to both standard output and the debugger; the copy meant for the
// screen is kept once, from standard output, while a debugger text that no standard text went
// before (a report made straight to the debugger) is kept too. Reading what was kept takes no lock
// and allocates nothing, so a signal handler may write it out.
#pragma once

class ReportKeeper
{
public:
    static constexpr unsigned kSize = 64 * 1024;

    // keeps a text meant for standard output
    void KeepStandardText(const char* pText);
    // keeps a debugger text unless it repeats the last standard one
    void KeepDebugText(const char* pText);

    const char*   GetText() const { return m_Text; }             // what was kept, zero-terminated
    unsigned      GetLength() const { return m_Length; }         // its length in bytes
    unsigned long GetDroppedBytes() const { return m_Dropped; }  // bytes that did not fit
    // "(N more bytes of reports were not kept)\n" into pLine when some were dropped; its length, else 0.
    unsigned      FormatDroppedLine(char* pLine, unsigned Size) const;
    void          Clear();                                       // forgets everything kept

private:
    void Keep(const char* pText);

    char              m_Text[kSize + 1] = {};   // and its terminating zero
    volatile unsigned m_Length = 0;
    unsigned long     m_Dropped = 0;
    char              m_LastStandardText[256] = {};
};
