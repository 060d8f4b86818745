// bestresults -- what one game achieved, and the best of every game so far, kept between runs.
//
// A game's result: the wave it reached, the ships and bosses the player's shots destroyed and the
// time played (time held by a pause or the help not counted). The best results are the highest of
// each measure over all games kept (not one game's), with the number of games. They are kept in
// the player's state as "best" (platformuserstate.h), six lines of text:
//
//     Quarnix best results 1
//     games 12
//     wave 5
//     ships 30
//     bosses 2
//     seconds 250
//
// Nothing else is accepted: another first line, a line out of place, a number that is not a plain
// whole number up to kMaxCount, anything after the last line. Such a file is never trusted: it is
// ignored with a message and replaced by the results of this run.
#pragma once

#include <cstddef>

struct SGameResult
{
    unsigned m_Wave = 0;      // the wave reached
    unsigned m_Ships = 0;     // ships destroyed by the player
    unsigned m_Bosses = 0;    // bosses destroyed by the player
    unsigned m_Seconds = 0;   // time played, whole seconds
};

struct SBestResults
{
    unsigned    m_Games = 0;   // games kept
    SGameResult m_Best;        // the highest of each measure over those games
};

const unsigned kMaxCount = 1000000000;         // the largest number a best-results file may hold
const size_t   kMaxBestResultsSize = 4096;     // a larger file is not one of ours
extern const char kBestResultsName[];          // "best": the state file's name

// False with the fault when the text is not a best-results file; *pBest is then left as it was.
bool   ParseBestResults(const char* pText, size_t Size, SBestResults* pBest, char* pError,
                        unsigned ErrorSize);
// The file's text; its length.
size_t FormatBestResults(const SBestResults& Best, char* pText, size_t TextSize);
// Adds the games and their highs; true when a high kept before was beaten.
bool   MergeBestResults(SBestResults* pBest, const SBestResults& Games);
// The line shown at the end; a part given as null is left out.
void   FormatResultLine(const SGameResult* pLast, const SBestResults* pBest, bool NewBest,
                        char* pLine, size_t LineSize);

// The best results of every game of this run merged into the kept ones and written back whole.
// *pBest: the merged results, or none (no games) when the kept ones could not be read. Each
// problem is one line in pReports (empty when none): a damaged file, a failed read or write.
// False when the results could not be written.
bool   KeepBestResults(const SBestResults& Games, SBestResults* pBest, bool* pNewBest,
                       char* pReports, size_t ReportsSize);
