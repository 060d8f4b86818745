// game -- what the whole game shares, and the start-of-game reset.
#include "game.h"

#include "engineassert.h"
#include "entities.h"
#include "waves.h"
#include "wavetable.h"

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
Keyboard      g_Keyboard;
IAudioSystem* g_AudioSystem = nullptr;

//----------------------------------------------------------------------------------
// Start of a game
//----------------------------------------------------------------------------------
// Only the world is reset: the trees, the horizon, the camera, the keyboard, the clock and the
// audio system carry over from the previous game, as does the random sequence.
void StartGame()
{
    g_WaveNumber = 1;
    ASSERTDESC(g_Waves.Size() > 0, "The wave table is empty: no wave runs.");
    g_CurrentWave = g_Waves.Size() > 0 ? &g_Waves[0] : nullptr;
    StartCurrentWave();

    g_Player.m_Location = Vector(0.0f, 0.0f, 0.5f);
    g_Player.m_Dead = false;
    g_Player.m_Orientation = Vector(0.0f, 0.0f, 0.0f);
    g_Crack1.m_Dead = true;
    g_Crack2.m_Dead = true;
    g_HasSpread = false;
    g_HasPower = false;

    g_PUpHeal.m_Dead = true;
    g_PUpPower.m_Dead = true;
    g_PUpSpread.m_Dead = true;

    g_SpeedScale = 1.0f;
    ResetPools();
}
