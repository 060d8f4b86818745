// entities -- the entity record, its fixed pools, the single entities and the registry by layer.
//
// Every object of the game world is one SEntity. They are all made once by InitContent, never
// created or destroyed afterwards: to spawn is to take a pool slot and overwrite it, to die is to
// have m_Dead set. Every entity is registered once in g_Entities under its draw layer; the
// registry holds pointers into the pools, which is sound because the pools are never resized
// after registration. Game code addresses a pool by slot index 0 .. kNumX - 1 (the fixed count,
// not the array's size), always through the bounds-checked Array access.
#pragma once

#include "array.h"
#include "matrix.h"
#include "multimap.h"

struct SMesh;

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
constexpr unsigned int kNumShips         = 10;   // g_Ships slots
constexpr unsigned int kNumBosses        = 3;    // g_Bosses slots
constexpr unsigned int kNumTrees         = 20;   // g_Trees slots
constexpr unsigned int kNumShots         = 20;   // g_Shots slots
constexpr unsigned int kNumExplosions    = 5;    // g_Explosions slots
constexpr unsigned int kNumSpawnEffects = 12;   // g_SpawnEffects slots
constexpr unsigned int kNumParticles     = 14;   // debris particles of one explosion

const Vector kWorldUp(0.0f, 0.0f, 1.0f);         // +Z: the world's up axis
const float  kPi = 3.1415927f;                   // half a turn, as a float

// Draw layers, the keys of g_Entities: a higher layer is drawn over a lower one.
enum EDrawLayer : unsigned int
{
    EDL_Horizon  = 0,   // g_Horizon
    EDL_Trees    = 1,   // g_Trees
    EDL_Effects  = 2,   // g_Explosions, then g_SpawnEffects
    EDL_PowerUps = 3,   // g_PUpHeal, g_PUpSpread, g_PUpPower
    EDL_Enemies  = 4,   // g_Ships, then g_Bosses
    EDL_Shots    = 5,   // g_Shots
    EDL_Cockpit  = 6,   // g_Player, g_Crack1, g_Crack2
};

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
struct SEntity
{
    // The kind of an entity, fixed at creation; the values are the numbers stored in m_Type.
    enum EEntityType : int
    {
        EET_None        = 0,    // undefined; never valid in a registered entity
        EET_Ship        = 1,    // enemy ship, g_Ships
        EET_Boss        = 2,    // boss ship, g_Bosses
        EET_Tree        = 3,    // scenery tree, g_Trees
        EET_Horizon     = 4,    // mountain ring, g_Horizon
        EET_Player      = 5,    // the player's cockpit, g_Player
        EET_Shot        = 6,    // shot of the player, a ship or a boss, g_Shots
        EET_Explosion   = 7,    // explosion with debris, g_Explosions
        EET_SpawnEffect = 8,    // flash where something is placed, g_SpawnEffects
        EET_Crack       = 9,    // crack in the cockpit glass, g_Crack1 and g_Crack2
        EET_PUpHeal     = 10,   // heal power-up, g_PUpHeal
        EET_PUpSpread   = 11,   // spread power-up, g_PUpSpread
        EET_PUpPower    = 12,   // power power-up, g_PUpPower
    };

    // Shape drawn for the entity, shared by its kind; not owned.
    SMesh*        m_Mesh = nullptr;
    Vector        m_Location;                  // world position
    // X pitch, y roll, z yaw in radians; only the yaw moves.
    Vector        m_Orientation;
    bool          m_Dead = false;              // slot free, single entity absent, or player dead
    EEntityType   m_Type = EET_None;           // the kind
    float         m_Radius = 0.0f;             // collision radius
    SEntity*      m_Owner = nullptr;           // shots: the entity that fired; not owned
    // Shots, effects: lifetime left; ships, bosses: reload left.
    float         m_Timer = 0.0f;
    bool          m_Piercing = false;          // shots: keeps flying after a hit
    // Ships, bosses: time until the engine sound plays again.
    float         m_SoundTimer = 0.0f;
    Array<Vector> m_ParticleLocations;         // explosions: debris positions, world space
    Array<Vector> m_ParticleVelocities;        // explosions: debris velocities, units per second
};

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
extern Array<SEntity> g_Ships;          // kNumShips enemy ships, bounded slot choice
extern Array<SEntity> g_Bosses;         // kNumBosses bosses, bounded slot choice
extern Array<SEntity> g_Trees;          // kNumTrees trees, placed once, always live
extern Array<SEntity> g_Shots;          // kNumShots shots, recycling slot choice
extern Array<SEntity> g_Explosions;     // kNumExplosions explosions, recycling slot choice
extern Array<SEntity> g_SpawnEffects;   // kNumSpawnEffects spawn effects, recycling slot choice

extern SEntity g_Player;                // the cockpit; dead after the third unhealed hit
extern SEntity g_Crack1;                // first crack, shown after one hit
extern SEntity g_Crack2;                // second crack, shown after two hits
extern SEntity g_PUpHeal;               // heal power-up, dead when not on the field
extern SEntity g_PUpSpread;             // spread power-up, dead when not on the field
extern SEntity g_PUpPower;              // power power-up, dead when not on the field
extern SEntity g_Horizon;               // the mountain ring, never moves

// Every entity by draw layer, in registration order within a layer.
extern Multimap<unsigned int, SEntity*> g_Entities;

// Ships and bosses the player's shots destroyed since the counts were last taken (the result of a
// game); the rules never read them.
extern unsigned g_ShipsDestroyed;
extern unsigned g_BossesDestroyed;

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
SEntity* ChooseShipSlot();              // first free ship slot, or null when all are live
SEntity* ChooseBossSlot();              // first free boss slot, or null when all are live
// First free shot slot, else the live one with the least m_Timer (lowest index on ties); null
// only for an empty pool, after a report.
SEntity* ChooseShotSlot();
SEntity* ChooseExplosionSlot();         // the same rule over g_Explosions
SEntity* ChooseSpawnEffectSlot();       // the same rule over g_SpawnEffects
// Sets every slot of ships, bosses, explosions, spawn effects and shots dead, in that order.
void     ResetPools();
