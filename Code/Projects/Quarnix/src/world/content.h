// content -- the meshes, entities, wave table and sound definitions, all built in code at start-up.
//
// Nothing is read from files: InitContent builds every mesh line by line, fills every pool and
// single entity, registers them in g_Entities, appends the wave table and writes the sound
// definitions into the configuration manager. It runs once; StartGame only resets entity state.
#pragma once

#include "array.h"
#include "entities.h"
#include "matrix.h"
#include "simplestring.h"

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// A wireframe of independent lines in the entity's own space (x right, y forward, z up). Line i
// runs from vertex 2i to vertex 2i + 1 and is drawn with character i in colour attribute i.
struct SMesh
{
    Array<Vector>        m_Vertices;   // two per line: start, then end
    Array<unsigned char> m_Colors;     // one colour attribute per line
    Array<unsigned char> m_Chars;      // one character per line; its size is the line count
};

// One entry of the wave table.
struct SWave
{
    bool                 m_ShipsFire = false;                // ships of this wave may fire (bosses always may)
    unsigned int         m_NumSpawns = 0;                    // enemies the wave spawns
    unsigned int         m_NumSpawned = 0;                   // enemies spawned so far; reset when the wave starts
    float                m_SpawnTimer = 0.0f;                // time until the next spawn; reset when the wave starts
    unsigned int         m_NextWaveIndex = 0;                // index in g_Waves of the following wave
    SEntity::EEntityType m_PUpType = SEntity::EET_None;     // power-up placed when the wave starts, EET_None for none
    bool                 m_IsBossWave = false;               // spawns bosses instead of ships
};

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
extern SMesh g_ShipMesh;
extern SMesh g_BossMesh;
extern SMesh g_CockpitMesh;
extern SMesh g_TreeMesh;
extern SMesh g_ShotMesh;
extern SMesh g_HorizonMesh;
extern SMesh g_ExplosionMesh;
extern SMesh g_SpawnEffectMesh;
extern SMesh g_Crack1Mesh;
extern SMesh g_Crack2Mesh;
extern SMesh g_PUpHealMesh;
extern SMesh g_PUpSpreadMesh;
extern SMesh g_PUpPowerMesh;

extern Array<SWave> g_Waves;             // the wave table, nine entries; the sequence loops back to index 1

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
void AddLine(SMesh& Mesh, const Vector& From, const Vector& To, char Character, unsigned char Color);   // appends one line
void InitContent();                      // builds everything above, registers every entity, then validates the registry; does nothing once built
