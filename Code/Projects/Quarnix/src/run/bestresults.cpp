// bestresults -- what one game achieved, and the best of every game so far, kept between runs.
#include "bestresults.h"

#include "platformuserstate.h"

#include <cstdio>
#include <cstring>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
const char        kBestResultsName[] = "best";
// The first line must match this text exactly. A saved file with any other first line is rejected
// by ParseBestResults, and KeepBestResults then starts over and replaces it.
static const char kHeader[] = "Quarnix best results 1";

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// One numbered line of the file, in file order, and where its value goes.
struct SResultLine
{
    // m_Key is the word at the start of the line. Of the two member pointers below, each row of
    // the table sets exactly one and leaves the other null; ValueOf and MergeBestResults tell the
    // rows apart by that.
    const char* m_Key;
    unsigned SBestResults::*m_pGames;    // the games count, or
    unsigned SGameResult::*m_pMeasure;   // one measure of the best
};

// Reading, writing and merging all walk this one table, so a new measure needs just a row here.
// Changing a key, the order or the number of rows makes files already saved unreadable, and their
// results are then replaced.
static const SResultLine kResultLines[] = {
    {"games", &SBestResults::m_Games, nullptr},    {"wave", nullptr, &SGameResult::m_Wave},
    {"ships", nullptr, &SGameResult::m_Ships},     {"bosses", nullptr, &SGameResult::m_Bosses},
    {"seconds", nullptr, &SGameResult::m_Seconds},
};

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
static unsigned& ValueOf(SBestResults& Best, const SResultLine& Line)
{
    return Line.m_pGames ? Best.*Line.m_pGames : Best.m_Best.*Line.m_pMeasure;
}

// The next line of the text without its newline; false when no whole line is left (a last line
// without its newline is cut short, and not accepted).
static bool NextLine(const char*& pAt, const char* pEnd, const char** ppLine, size_t* pLength)
{
    // At the end of the text the search covers zero bytes and finds nothing, so the caller sees
    // the same false as for a line cut short. pAt moves only on success.
    const char* pNewline = static_cast<const char*>(memchr(pAt, '\n', size_t(pEnd - pAt)));
    if (!pNewline)
        return false;
    *ppLine = pAt;
    *pLength = size_t(pNewline - pAt);
    pAt = pNewline + 1;
    return true;
}

// "KEY N" with N plain decimal digits (no sign, no blanks, no leading zero) up to kMaxCount.
static bool ParseCountLine(const char* pLine, size_t Length, const char* pKey, unsigned* pValue)
{
    const size_t KeyLength = strlen(pKey);
    // The length test comes first: it guarantees room for the key, the blank and at least one
    // digit, so the comparisons after it stay inside the line. The text has no terminating zero to
    // rely on.
    if (Length < KeyLength + 2 || memcmp(pLine, pKey, KeyLength) != 0 || pLine[KeyLength] != ' ')
        return false;
    const char*  pDigits = pLine + KeyLength + 1;
    const size_t Digits = Length - KeyLength - 1;
    // Ten digits are at most 9999999999, which fits the 64-bit Value, so the sum below cannot
    // overflow before it is compared with kMaxCount. "0" passes, "07" does not.
    if (Digits > 10 || (Digits > 1 && pDigits[0] == '0'))
        return false;
    unsigned long long Value = 0;
    for (size_t i = 0; i < Digits; ++i)
    {
        if (pDigits[i] < '0' || pDigits[i] > '9')
            return false;
        Value = Value * 10 + unsigned(pDigits[i] - '0');
    }
    if (Value > kMaxCount)
        return false;
    *pValue = unsigned(Value);
    return true;
}

// Accepts only the exact layout FormatBestResults writes: the header, then one line per table row,
// each ended by a bare newline. A carriage return before the newline fails too. *pBest is written
// only after everything has been checked, so a failure leaves it untouched and puts the reason in
// pError.
bool ParseBestResults(const char* pText, size_t Size, SBestResults* pBest, char* pError,
                      unsigned ErrorSize)
{
    const char* pAt = pText;
    const char* pEnd = pText + Size;
    const char* pLine;
    size_t      Length;
    if (!NextLine(pAt, pEnd, &pLine, &Length) || Length != strlen(kHeader) ||
        memcmp(pLine, kHeader, Length) != 0)
    {
        snprintf(pError, ErrorSize, "it does not begin with \"%s\"", kHeader);
        return false;
    }
    SBestResults Best;
    unsigned     LineNumber = 1;
    for (const SResultLine& Expected : kResultLines)
    {
        ++LineNumber;
        if (!NextLine(pAt, pEnd, &pLine, &Length) ||
            !ParseCountLine(pLine, Length, Expected.m_Key, &ValueOf(Best, Expected)))
        {
            snprintf(pError, ErrorSize, "line %u is not \"%s\" and a whole number up to %u",
                     LineNumber, Expected.m_Key, kMaxCount);
            return false;
        }
    }
    if (pAt != pEnd)
    {
        snprintf(pError, ErrorSize, "there is more after line %u", LineNumber);
        return false;
    }
    *pBest = Best;
    return true;
}

// Returns the number of characters in pText without the terminating zero. TextSize must be at
// least 1. snprintf returns the length it wanted, so after a cut Length reaches TextSize, the
// remaining lines are skipped, and the result is TextSize - 1, what the buffer really holds.
size_t FormatBestResults(const SBestResults& Best, char* pText, size_t TextSize)
{
    // A copy, because ValueOf hands out a writable reference and cannot take the const Best.
    SBestResults Shown = Best;
    size_t       Length = size_t(snprintf(pText, TextSize, "%s\n", kHeader));
    for (const SResultLine& Line : kResultLines)
        if (Length < TextSize)
            Length += size_t(snprintf(pText + Length, TextSize - Length, "%s %u\n", Line.m_Key,
                                      ValueOf(Shown, Line)));
    return Length < TextSize ? Length : TextSize - 1;
}

static unsigned AddCounts(unsigned A, unsigned B)
{
    // Compares before adding, so the sum cannot wrap. With a limit of 100, A = 70 and B = 50 give
    // 70 > 100 - 50, hence 100. Capping B first keeps the subtraction from going below zero.
    return A > kMaxCount - (B < kMaxCount ? B : kMaxCount) ? kMaxCount : A + B;
}

// Adds the games count and raises each measure on its own, so the best can combine the wave of one
// game with the ships of another. Returns true when a measure rose and earlier games existed;
// equalling a measure does not count.
bool MergeBestResults(SBestResults* pBest, const SBestResults& Games)
{
    // Read before the count is added to, otherwise the very first games would be announced as a
    // new best.
    const bool HadGames = pBest->m_Games > 0;
    bool       Beaten = false;
    pBest->m_Games = AddCounts(pBest->m_Games, Games.m_Games);
    for (const SResultLine& Line : kResultLines)
    {
        if (!Line.m_pMeasure)
            continue;
        unsigned&      Kept = pBest->m_Best.*Line.m_pMeasure;
        const unsigned New = Games.m_Best.*Line.m_pMeasure;
        if (New > Kept)
        {
            Beaten = Beaten || HadGames;
            Kept = New < kMaxCount ? New : kMaxCount;
        }
    }
    return Beaten;
}

// "2:05" for minutes and seconds, "1:02:05" from an hour up.
static void FormatDuration(unsigned Seconds, char* pText, size_t TextSize)
{
    // For 3725 seconds: 3725 / 3600 = 1, 3725 / 60 % 60 = 62 % 60 = 2 and 3725 % 60 = 5, which
    // gives "1:02:05".
    if (Seconds >= 3600)
        snprintf(pText, TextSize, "%u:%02u:%02u", Seconds / 3600, Seconds / 60 % 60, Seconds % 60);
    else
        snprintf(pText, TextSize, "%u:%02u", Seconds / 60, Seconds % 60);
}

static const char* Plural(unsigned Count, const char* pOne, const char* pMany)
{
    return Count == 1 ? pOne : pMany;
}

// Either pointer may be null: the line then holds just the other sentence, or is empty if there is
// neither. LineSize must be at least 1, since the terminator is written first. NewBest shows only
// along with the best sentence.
void FormatResultLine(const SGameResult* pLast, const SBestResults* pBest, bool NewBest,
                      char* pLine, size_t LineSize)
{
    char   Time[32];
    size_t Length = 0;
    pLine[0] = 0;
    if (pLast)
    {
        FormatDuration(pLast->m_Seconds, Time, sizeof(Time));
        Length +=
            size_t(snprintf(pLine, LineSize, "Wave %u reached, %u %s and %u %s destroyed in %s.",
                            pLast->m_Wave, pLast->m_Ships, Plural(pLast->m_Ships, "ship", "ships"),
                            pLast->m_Bosses, Plural(pLast->m_Bosses, "boss", "bosses"), Time));
    }
    // Length is what the first sentence needed, not what fitted. If it was cut short the second
    // sentence is dropped, which also keeps LineSize - Length from wrapping.
    if (pBest && pBest->m_Games > 0 && Length < LineSize)
    {
        const SGameResult& Best = pBest->m_Best;
        FormatDuration(Best.m_Seconds, Time, sizeof(Time));
        snprintf(pLine + Length, LineSize - Length, "%sBest of %u %s: wave %u, %u %s, %u %s, %s.%s",
                 Length ? " " : "", pBest->m_Games, Plural(pBest->m_Games, "game", "games"),
                 Best.m_Wave, Best.m_Ships, Plural(Best.m_Ships, "ship", "ships"), Best.m_Bosses,
                 Plural(Best.m_Bosses, "boss", "bosses"), Time, NewBest ? " New best!" : "");
    }
}

// Appends one report line, "quarnix: " first.
static void AddReport(char* pReports, size_t ReportsSize, const char* pWhere, const char* pWhat,
                      const char* pReason)
{
    // Finds the end of the earlier reports, so pReports must already be a terminated string;
    // KeepBestResults empties it first.
    const size_t Length = strlen(pReports);
    if (Length < ReportsSize)
        snprintf(pReports + Length, ReportsSize - Length, "quarnix: %s: %s: %s\n", pWhere, pWhat,
                 pReason);
}

// Reads the kept results, merges Games into them and writes them back. False means they were not
// saved, with the reason in pReports. A true result can still come with a report, when an
// unreadable layout was replaced.
bool KeepBestResults(const SBestResults& Games, SBestResults* pBest, bool* pNewBest, char* pReports,
                     size_t ReportsSize)
{
    char Where[4096];
    char Reason[512] = "";
    pReports[0] = 0;
    if (!PlatformUserStateWhere(kBestResultsName, Where, sizeof(Where)))
        snprintf(Where, sizeof(Where), "the best results");

    SBestResults Kept;
    char*        pBytes = nullptr;
    size_t       Size = 0;
    switch (PlatformReadUserState(kBestResultsName, kMaxBestResultsSize, &pBytes, &Size, Reason,
                                  sizeof(Reason)))
    {
    case EUSR_Read:
        if (!ParseBestResults(pBytes, Size, &Kept, Reason, sizeof(Reason)))
        {
            Kept = SBestResults();
            AddReport(pReports, ReportsSize, Where, "not a best-results file, ignored and replaced",
                      Reason);
        }
        // The buffer from the read belongs to this function and is released whether or not it
        // parsed.
        delete[] pBytes;
        break;
    // With nothing kept yet, the merge starts from a default SBestResults and the write below
    // creates the entry.
    case EUSR_Missing:
        break;
    case EUSR_Failed:
        AddReport(pReports, ReportsSize, Where,
                  "the best results cannot be read, so they are left as they are", Reason);
        *pBest = SBestResults();
        *pNewBest = false;
        // Leaves before the write: results that exist but could not be read must not be
        // overwritten with those of this run alone.
        return false;
    }

    *pNewBest = MergeBestResults(&Kept, Games);
    *pBest = Kept;
    // Large enough: the header takes 23 bytes and the five lines at most 87, even with ten-digit
    // values.
    char         Text[256];
    const size_t Length = FormatBestResults(Kept, Text, sizeof(Text));
    if (!PlatformWriteUserState(kBestResultsName, Text, Length, Reason, sizeof(Reason)))
    {
        // *pBest and *pNewBest are already set, so the caller can still show the merged results
        // although they were not saved.
        AddReport(pReports, ReportsSize, Where, "the best results could not be kept", Reason);
        return false;
    }
    return true;
}
