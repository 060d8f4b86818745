// playersettings -- the few settings a player gives the game in the environment.
#include "playersettings.h"

#include <cstdlib>
#include <cstring>

bool ParseVolume(const char* pText, int* pVolume)
{
    // Without the empty check, "" would pass as 0, which is silence. Three characters keep the sum
    // at 999 or less, so it cannot overflow; "0050" is refused for its length.
    if (!pText || !pText[0] || strlen(pText) > 3)
        return false;
    int Volume = 0;
    for (const char* pAt = pText; *pAt; ++pAt)
    {
        if (*pAt < '0' || *pAt > '9')
            return false;
        Volume = Volume * 10 + (*pAt - '0');
    }
    if (Volume > 100)
        return false;
    *pVolume = Volume;
    return true;
}

SPlayerSettings ParsePlayerSettings(const char* pVolume, const char* pSight, const char* pScores)
{
    SPlayerSettings Settings;
    // The result can be ignored: a refused text leaves the default of 100 in place.
    ParseVolume(pVolume, &Settings.m_Volume);
    Settings.m_Sight = pSight && strcmp(pSight, "on") == 0;
    // Only the exact text "off" gives false; null, "OFF" or "0" keep the scores.
    Settings.m_KeepScores = !(pScores && strcmp(pScores, "off") == 0);
    return Settings;
}

SPlayerSettings ReadPlayerSettings()
{
    return ParsePlayerSettings(getenv("QUARNIX_VOLUME"), getenv("QUARNIX_SIGHT"),
                               getenv("QUARNIX_SCORES"));
}
