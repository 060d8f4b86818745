// waves -- the endless sequence of waves: spawning their enemies, moving on when they are cleared,
// and placing power-ups; the wave and power-up state of the running game.
#pragma once

#include "entities.h"

struct SWave;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
// Wave number shown on the heads-up display, 1 in the first wave.
extern int    g_WaveNumber;
extern SWave* g_CurrentWave;            // running element of g_Waves
// Speed multiplier of ships and bosses, 1.0 in the first wave.
extern float  g_SpeedScale;
extern bool   g_HasPower;               // power power-up active: the player's shots pierce
extern bool   g_HasSpread;              // spread power-up active: the player fires three shots

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
// Restarts g_CurrentWave's spawning, speeds enemies up, places its power-up, plays "Wave".
void         StartCurrentWave();
// Starts the next wave once the current one is cleared, then spawns at most one enemy.
void         TickWave(float DeltaTime);
unsigned int CountLiveEnemies();                        // live slots of g_Ships and g_Bosses
// Places that power-up 4 to 8 units from the player unless it is already on the field.
void         SpawnPUp(SEntity::EEntityType PUpType);
