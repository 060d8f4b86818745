// playersettings -- the few settings a player gives the game in the environment: the sound's
// volume, the aiming sight from the start, and whether best results are kept.
//
//   QUARNIX_VOLUME=0..100   the master volume in percent (default 100)
//   QUARNIX_SIGHT=on        the aiming sight is shown from the start (default: hidden)
//   QUARNIX_SCORES=off      no best results are read or kept (default: kept)
//
// A bad or missing value keeps the default, as every setting of the game does.
#pragma once

struct SPlayerSettings
{
    int  m_Volume = 100;        // percent of full volume
    bool m_Sight = false;       // the sight shows from the first frame
    bool m_KeepScores = true;   // best results are read and kept at the end
};

// A plain whole number from 0 to 100; false leaves *pVolume as it was.
bool            ParseVolume(const char* pText, int* pVolume);
// From the three values (null: not set).
SPlayerSettings ParsePlayerSettings(const char* pVolume, const char* pSight, const char* pScores);
SPlayerSettings ReadPlayerSettings();   // from the environment
