// sounddefinitions -- the game's sound definitions: what each named sound plays and how.
#pragma once

#include "simplestring.h"

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
// Sound definition names, passed to the audio system's Play.
extern SimpleString g_BossSound;         // "Boss"
extern SimpleString g_ExplosionSound;    // "Explosion"
extern SimpleString g_HitSound;          // "Hit"
extern SimpleString g_PowerShotSound;    // "PowerShot"
extern SimpleString g_PUpSound;          // "PUp"
extern SimpleString g_ShipSound;         // "Ship"
extern SimpleString g_ShipShotSound;     // "ShipShot"
extern SimpleString g_CockpitShotSound;  // "CockpitShot"
extern SimpleString g_SpawnSound;        // "Spawn"
extern SimpleString g_WaveSound;         // "Wave"

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
// Writes every definition into the configuration manager; once, at start-up.
void DefineSounds();
