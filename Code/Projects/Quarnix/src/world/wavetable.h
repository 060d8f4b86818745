// wavetable -- the table of waves the game plays through, built in code at start-up.
#pragma once

#include "array.h"
#include "entities.h"

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// One entry of the wave table.
struct SWave
{
    // Ships of this wave may fire (bosses always may).
    bool                 m_ShipsFire = false;
    unsigned int         m_NumSpawns = 0;                    // enemies the wave spawns
    // Enemies spawned so far, and the time until the next spawn; both reset when the wave starts.
    unsigned int         m_NumSpawned = 0;
    float                m_SpawnTimer = 0.0f;
    // Index in g_Waves of the following wave.
    unsigned int         m_NextWaveIndex = 0;
    // power-up placed at the start, or EET_None.
    SEntity::EEntityType m_PUpType = SEntity::EET_None;
    bool                 m_IsBossWave = false;               // spawns bosses instead of ships
};

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
extern Array<SWave> g_Waves;   // the wave table, nine entries; the sequence loops back to index 1

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
void BuildWaves();             // appends the nine waves; once, at start-up
