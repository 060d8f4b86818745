// waves -- the endless sequence of waves: spawning their enemies, moving on when they are cleared,
// and placing power-ups.
#pragma once

#include "entities.h"

void         StartCurrentWave();                        // restarts g_CurrentWave's spawning, speeds enemies up, places its power-up, plays "Wave"
void         TickWave(float DeltaTime);                 // starts the next wave once the current one is cleared, then spawns at most one enemy
unsigned int CountLiveEnemies();                        // live slots of g_Ships and g_Bosses
void         SpawnPUp(SEntity::EEntityType PUpType);    // places that power-up 4 to 8 units from the player unless it is already on the field
