// gameresults -- the result of each game of the run, and the line shown at the end.
#include "gameresults.h"

#include "bestresults.h"
#include "entities.h"
#include "options.h"
#include "platformdebugoutput.h"
#include "waves.h"

#include <cstdio>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// A game shorter than this with nothing destroyed (Enter and then Escape at once) is no result.
static const double kShortestGameSeconds = 1.0;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static double       s_PlayedSeconds = 0.0;   // the time played in the current game
static SGameResult  s_LastGame;              // the latest game that counted
static SBestResults s_RunGames;              // every game of the run that counted, with their highs

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
void AddPlayedTime(float DeltaTime)
{
    s_PlayedSeconds += double(DeltaTime);
}

void EndGameResult()
{
    SGameResult Game;
    Game.m_Wave = g_WaveNumber > 0 ? unsigned(g_WaveNumber) : 0;
    Game.m_Ships = g_ShipsDestroyed;
    Game.m_Bosses = g_BossesDestroyed;
    Game.m_Seconds = s_PlayedSeconds < double(kMaxCount) ? unsigned(s_PlayedSeconds) : kMaxCount;
    const bool Counts =
        s_PlayedSeconds >= kShortestGameSeconds || Game.m_Ships > 0 || Game.m_Bosses > 0;
    g_ShipsDestroyed = 0;
    g_BossesDestroyed = 0;
    s_PlayedSeconds = 0.0;
    if (!Counts)
        return;
    s_LastGame = Game;
    SBestResults One;
    One.m_Games = 1;
    One.m_Best = Game;
    MergeBestResults(&s_RunGames, One);
}

void ShowGameResults(bool KeepBest)
{
    if (g_Options.m_Headless || g_Options.m_ReplayFile)
        return;
    SBestResults Best;
    bool         NewBest = false;
    char         Reports[2048] = "";
    if (KeepBest && s_RunGames.m_Games > 0)
        KeepBestResults(s_RunGames, &Best, &NewBest, Reports, sizeof(Reports));
    if (Reports[0])
        PlatformStandardError(Reports);
    if (s_RunGames.m_Games == 0 && Best.m_Games == 0)
        return;
    char Line[512];
    FormatResultLine(s_RunGames.m_Games > 0 ? &s_LastGame : nullptr,
                     Best.m_Games > 0 ? &Best : nullptr, NewBest, Line, sizeof(Line));
    printf("%s\n", Line);
    fflush(stdout);
}
