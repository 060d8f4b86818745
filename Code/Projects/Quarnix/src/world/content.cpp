// content -- builds the meshes, entities, wave table and sound definitions once at start-up.
#include "content.h"

#include "configmanager.h"
#include "engineassert.h"
#include "hashedstring.h"
#include "randomgenerator.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const unsigned int kHorizonCorners = 32;            // corners of the mountain ring
static const float        kHorizonRadius = 20.0f;          // distance of the ring from the origin
static const float        kHorizonStep = 0.19634955f;      // yaw between corners, pi/16
static const float        kHorizonLow = 1.0f;              // lowest corner height
static const float        kHorizonHigh = 8.0f;             // highest corner height
static const float        kTreeSpread = 14.0f;             // trees stand within this many units along x and y

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// One sound definition: a configuration context named after the sound.
struct SSoundDefinition
{
    const SimpleString* m_Name;            // context name
    const char*         m_Source;          // "Source": file name
    bool                m_3DSound;         // "3DSound": positional
    float               m_FalloffDistance; // "FalloffDistance", set only when above zero
};

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
SMesh g_ShipMesh;
SMesh g_BossMesh;
SMesh g_CockpitMesh;
SMesh g_TreeMesh;
SMesh g_ShotMesh;
SMesh g_HorizonMesh;
SMesh g_ExplosionMesh;
SMesh g_SpawnEffectMesh;
SMesh g_Crack1Mesh;
SMesh g_Crack2Mesh;
SMesh g_PUpHealMesh;
SMesh g_PUpSpreadMesh;
SMesh g_PUpPowerMesh;

Array<SWave> g_Waves;

SimpleString g_BossSound("Boss");
SimpleString g_ExplosionSound("Explosion");
SimpleString g_HitSound("Hit");
SimpleString g_PowerShotSound("PowerShot");
SimpleString g_PUpSound("PUp");
SimpleString g_ShipSound("Ship");
SimpleString g_ShipShotSound("ShipShot");
SimpleString g_CockpitShotSound("CockpitShot");
SimpleString g_SpawnSound("Spawn");
SimpleString g_WaveSound("Wave");

//----------------------------------------------------------------------------------
// Meshes
//----------------------------------------------------------------------------------
void AddLine(SMesh& Mesh, const Vector& From, const Vector& To, char Character, unsigned char Color)
{
    Mesh.m_Vertices.PushBack(From);
    Mesh.m_Vertices.PushBack(To);
    Mesh.m_Chars.PushBack(static_cast<unsigned char>(Character));
    Mesh.m_Colors.PushBack(Color);
}

// Lines from each point to the next.
static void AddPolyline(SMesh& Mesh, const Vector* pPoints, unsigned int NumPoints, char Character, unsigned char Color)
{
    for (unsigned int i = 0; i + 1 < NumPoints; ++i)
        AddLine(Mesh, pPoints[i], pPoints[i + 1], Character, Color);
}

// A jagged ring of mountains: corners every pi/16 of yaw, starting straight ahead and turning
// left, each of random height, closed at its first corner. The yaw accumulates in single precision.
static void BuildHorizonMesh()
{
    const float FirstHeight = RandomFloat(kHorizonLow, kHorizonHigh);
    const Vector First(0.0f, kHorizonRadius, FirstHeight);
    Vector From = First;
    float Yaw = 0.0f;
    for (unsigned int i = 1; i < kHorizonCorners; ++i)
    {
        Yaw += kHorizonStep;
        const Vector Forward = GetForwardFromAngles(Vector(0.0f, 0.0f, Yaw));
        const Vector To(kHorizonRadius * Forward.x, kHorizonRadius * Forward.y, RandomFloat(kHorizonLow, kHorizonHigh));
        AddLine(g_HorizonMesh, From, To, '.', 7);
        From = To;
    }
    AddLine(g_HorizonMesh, From, First, '.', 7);
}

static void BuildTreeMesh()
{
    AddLine(g_TreeMesh, Vector(0, 0, 0), Vector(0, 0, 1.5f), '|', 4);
    AddLine(g_TreeMesh, Vector(0, 0, 1.5f), Vector(-1, -0.5f, 2), 'W', 2);
    AddLine(g_TreeMesh, Vector(0, 0, 1.5f), Vector(1, -0.5f, 2), 'W', 2);
    AddLine(g_TreeMesh, Vector(0, 0, 1.5f), Vector(0, 1, 2), 'W', 2);
}

// A pyramid: apex above the middle, base diamond with its nose 2 units ahead.
static void BuildShipMesh()
{
    const Vector Apex(0, 0, 0.5f);
    const Vector Right(1, 0, -0.5f);
    const Vector Left(-1, 0, -0.5f);
    const Vector Nose(0, 2, -0.5f);
    const Vector Tail(0, -1, -0.5f);
    AddLine(g_ShipMesh, Apex, Right, 'X', 12);
    AddLine(g_ShipMesh, Apex, Left, 'X', 12);
    AddLine(g_ShipMesh, Apex, Nose, 'X', 12);
    AddLine(g_ShipMesh, Apex, Tail, 'X', 12);
    AddLine(g_ShipMesh, Right, Nose, 'X', 12);
    AddLine(g_ShipMesh, Left, Nose, 'X', 12);
    AddLine(g_ShipMesh, Right, Tail, 'X', 12);
    AddLine(g_ShipMesh, Left, Tail, 'X', 12);
}

// A nose 1.5 ahead joined to a rectangular tail frame, with two drooping fins.
static void BuildBossMesh()
{
    const Vector Nose(0, 1.5f, 0.4f);
    const Vector TopLeft(-1, -1, 0.7f);
    const Vector TopRight(1, -1, 0.7f);
    const Vector BottomLeft(-1, -1, 0.1f);
    const Vector BottomRight(1, -1, 0.1f);
    const Vector LeftFinJoint(-1.1f, -0.6f, -0.2f);
    const Vector RightFinJoint(1.1f, -0.6f, -0.2f);
    AddLine(g_BossMesh, Nose, TopLeft, 'X', 14);
    AddLine(g_BossMesh, Nose, TopRight, 'X', 14);
    AddLine(g_BossMesh, Nose, BottomLeft, 'X', 14);
    AddLine(g_BossMesh, Nose, BottomRight, 'X', 14);
    AddLine(g_BossMesh, TopLeft, TopRight, 'X', 14);
    AddLine(g_BossMesh, BottomLeft, BottomRight, 'X', 14);
    AddLine(g_BossMesh, TopLeft, BottomLeft, 'X', 14);
    AddLine(g_BossMesh, TopRight, BottomRight, 'X', 14);
    AddLine(g_BossMesh, BottomLeft, LeftFinJoint, 'X', 14);
    AddLine(g_BossMesh, LeftFinJoint, Vector(-1.2f, -1.2f, -0.5f), 'X', 14);
    AddLine(g_BossMesh, BottomRight, RightFinJoint, 'X', 14);
    AddLine(g_BossMesh, RightFinJoint, Vector(1.2f, -1.2f, -0.5f), 'X', 14);
}

// A vertical stroke hanging below the shot's position, crossed at its middle along x and y.
static void BuildShotMesh()
{
    AddLine(g_ShotMesh, Vector(0, 0, 0), Vector(0, 0, -0.4f), '*', 142);
    AddLine(g_ShotMesh, Vector(0.2f, 0, -0.2f), Vector(-0.2f, 0, -0.2f), '*', 142);
    AddLine(g_ShotMesh, Vector(0, 0.2f, -0.2f), Vector(0, -0.2f, -0.2f), '*', 142);
}

// A flat crown in the x-z plane.
static void BuildExplosionMesh()
{
    static const Vector Crown[] = {
        Vector(1.5f, 0, 0),  Vector(0.8f, 0, 0.2f),  Vector(1.2f, 0, 1.1f),   Vector(0.6f, 0, 0.8f),  Vector(0, 0, 1.5f),
        Vector(-0.6f, 0, 0.8f), Vector(-1.2f, 0, 1.1f), Vector(-0.8f, 0, 0.2f), Vector(-1.5f, 0, 0),
    };
    AddPolyline(g_ExplosionMesh, Crown, sizeof(Crown) / sizeof(Crown[0]), '^', 236);
}

// A flat arch in the x-z plane.
static void BuildSpawnEffectMesh()
{
    static const Vector Arch[] = {
        Vector(1.5f, 0, 0),  Vector(1.2f, 0, 0.5f),  Vector(1.4f, 0, 0.7f),   Vector(0.8f, 0, 0.8f),  Vector(0, 0, 1.1f),
        Vector(-0.8f, 0, 0.8f), Vector(-1.4f, 0, 0.7f), Vector(-1.2f, 0, 0.5f), Vector(-1.5f, 0, 0),
    };
    AddPolyline(g_SpawnEffectMesh, Arch, sizeof(Arch) / sizeof(Arch[0]), '%', 159);
}

// The cockpit frame 0.1 in front of the eye: a short sill and four struts towards the corners.
static void BuildCockpitMesh()
{
    const Vector SillRight(0.1f, 0.1f, -0.02f);
    const Vector SillLeft(-0.1f, 0.1f, -0.02f);
    AddLine(g_CockpitMesh, SillRight, SillLeft, 'O', 2);
    AddLine(g_CockpitMesh, SillRight, Vector(1, 0.1f, 1), 'O', 42);
    AddLine(g_CockpitMesh, SillRight, Vector(1, 0.1f, -1), 'O', 42);
    AddLine(g_CockpitMesh, SillLeft, Vector(-1, 0.1f, 1), 'O', 42);
    AddLine(g_CockpitMesh, SillLeft, Vector(-1, 0.1f, -1), 'O', 42);
}

// The left crack on the glass.
static void BuildCrack1Mesh()
{
    AddLine(g_Crack1Mesh, Vector(-0.09f, 0.1f, -0.01f), Vector(-0.06f, 0.1f, 0.01f), '/', 11);
    AddLine(g_Crack1Mesh, Vector(-0.06f, 0.1f, 0.01f), Vector(-0.07f, 0.1f, 0.04f), '/', 11);
    AddLine(g_Crack1Mesh, Vector(-0.06f, 0.1f, 0.01f), Vector(-0.01f, 0.1f, 0.01f), '/', 11);
    AddLine(g_Crack1Mesh, Vector(-0.01f, 0.1f, 0.01f), Vector(0.01f, 0.1f, -0.01f), '/', 11);
}

// The right crack on the glass.
static void BuildCrack2Mesh()
{
    AddLine(g_Crack2Mesh, Vector(0.09f, 0.1f, -0.01f), Vector(0.06f, 0.1f, 0.01f), '\\', 11);
    AddLine(g_Crack2Mesh, Vector(0.06f, 0.1f, 0.01f), Vector(0.05f, 0.1f, 0.03f), '\\', 11);
    AddLine(g_Crack2Mesh, Vector(0.06f, 0.1f, 0.01f), Vector(0.02f, 0.1f, 0.02f), '\\', 11);
    AddLine(g_Crack2Mesh, Vector(0.02f, 0.1f, 0.02f), Vector(-0.02f, 0.1f, 0.04f), '\\', 11);
}

// The body every power-up shares: an upside-down pyramid, tip at the origin, triangular top at 0.7.
static void AddPowerUpBody(SMesh& Mesh, char Character, unsigned char Color)
{
    const Vector Tip(0, 0, 0);
    const Vector Front(0, 0.6f, 0.7f);
    const Vector BackLeft(-0.6f, -0.5f, 0.7f);
    const Vector BackRight(0.6f, -0.5f, 0.7f);
    AddLine(Mesh, Tip, Front, Character, Color);
    AddLine(Mesh, Tip, BackLeft, Character, Color);
    AddLine(Mesh, Tip, BackRight, Character, Color);
    AddLine(Mesh, Front, BackLeft, Character, Color);
    AddLine(Mesh, BackLeft, BackRight, Character, Color);
    AddLine(Mesh, BackRight, Front, Character, Color);
}

// Heal: a white cross inside the body.
static void BuildPUpHealMesh()
{
    AddPowerUpBody(g_PUpHealMesh, '+', 13);
    AddLine(g_PUpHealMesh, Vector(0, 0, 0.2f), Vector(0, 0, 0.5f), '+', 15);
    AddLine(g_PUpHealMesh, Vector(0.15f, 0, 0.35f), Vector(-0.15f, 0, 0.35f), '+', 15);
}

// Spread: a white fan of three strokes opening upwards.
static void BuildPUpSpreadMesh()
{
    AddPowerUpBody(g_PUpSpreadMesh, 'V', 9);
    AddLine(g_PUpSpreadMesh, Vector(0, 0, 0.2f), Vector(0, 0, 0.5f), 'V', 15);
    AddLine(g_PUpSpreadMesh, Vector(0, 0, 0.2f), Vector(0.15f, 0, 0.5f), 'V', 15);
    AddLine(g_PUpSpreadMesh, Vector(0, 0, 0.2f), Vector(-0.15f, 0, 0.5f), 'V', 15);
}

// Power: a white arrow pointing up.
static void BuildPUpPowerMesh()
{
    AddPowerUpBody(g_PUpPowerMesh, '^', 10);
    AddLine(g_PUpPowerMesh, Vector(0, 0, 0.5f), Vector(0, 0, 0.2f), '^', 15);
    AddLine(g_PUpPowerMesh, Vector(0, 0, 0.5f), Vector(0.15f, 0, 0.35f), '^', 15);
    AddLine(g_PUpPowerMesh, Vector(0, 0, 0.5f), Vector(-0.15f, 0, 0.35f), '^', 15);
}

//----------------------------------------------------------------------------------
// Entities
//----------------------------------------------------------------------------------
// Appends Count copies of an all-zero entity, then sets each new slot's fields. The pool is filled
// completely before any slot is registered, so no registered address moves.
static void FillPool(Array<SEntity>& Pool, unsigned int Count, SMesh& Mesh, SEntity::EEntityType Type, float Radius, bool Dead)
{
    const SEntity Blank;
    for (unsigned int i = 0; i < Count; ++i)
    {
        Pool.PushBack(Blank);
        SEntity& Slot = Pool[Pool.Size() - 1];
        Slot.m_Mesh = &Mesh;
        Slot.m_Type = Type;
        Slot.m_Radius = Radius;
        Slot.m_Dead = Dead;
    }
}

static void RegisterPool(Array<SEntity>& Pool, unsigned int Count, EDrawLayer Layer)
{
    for (unsigned int i = 0; i < Count; ++i)
        g_Entities.Insert(Layer, &Pool[i]);
}

static void SetUpEntity(SEntity& Entity, SMesh& Mesh, SEntity::EEntityType Type, float Radius, bool Dead, const Vector& Location, EDrawLayer Layer)
{
    Entity.m_Mesh = &Mesh;
    Entity.m_Type = Type;
    Entity.m_Radius = Radius;
    Entity.m_Dead = Dead;
    Entity.m_Location = Location;
    g_Entities.Insert(Layer, &Entity);
}

//----------------------------------------------------------------------------------
// Waves and sounds
//----------------------------------------------------------------------------------
static void AddWave(bool ShipsFire, unsigned int NumSpawns, bool IsBossWave, SEntity::EEntityType PUpType, unsigned int NextWaveIndex)
{
    SWave Wave;
    Wave.m_ShipsFire = ShipsFire;
    Wave.m_NumSpawns = NumSpawns;
    Wave.m_IsBossWave = IsBossWave;
    Wave.m_PUpType = PUpType;
    Wave.m_NextWaveIndex = NextWaveIndex;
    g_Waves.PushBack(Wave);
}

// Wave 0 is played once per game; after the last wave the sequence loops back to index 1.
static void BuildWaves()
{
    //      ShipsFire  Spawns  Boss   Power-up                 Next
    AddWave(false,     2,      false, SEntity::EET_None,       1);
    AddWave(true,      2,      false, SEntity::EET_None,       2);
    AddWave(true,      4,      false, SEntity::EET_PUpPower,   3);
    AddWave(true,      4,      false, SEntity::EET_None,       4);
    AddWave(true,      1,      true,  SEntity::EET_PUpHeal,    5);
    AddWave(true,      4,      false, SEntity::EET_None,       6);
    AddWave(true,      6,      false, SEntity::EET_PUpSpread,  7);
    AddWave(true,      4,      false, SEntity::EET_None,       8);
    AddWave(true,      3,      true,  SEntity::EET_PUpHeal,    1);
}

// Each definition is a configuration context; its variables are set in a fixed order.
static void DefineSounds()
{
    static const SSoundDefinition Definitions[] = {
        { &g_BossSound,        "boss.wav",      true,  5.0f },
        { &g_ExplosionSound,   "explosion.wav", true,  3.0f },
        { &g_HitSound,         "hit.wav",       false, 0.0f },
        { &g_PowerShotSound,   "powershot.wav", false, 0.0f },
        { &g_PUpSound,         "pup.wav",       false, 0.0f },
        { &g_ShipSound,        "ship.wav",      true,  2.0f },
        { &g_ShipShotSound,    "shot.wav",      true,  2.0f },
        { &g_CockpitShotSound, "shot.wav",      false, 0.0f },
        { &g_SpawnSound,       "spawn.wav",     true,  1.0f },
        { &g_WaveSound,        "wave.wav",      false, 0.0f },
    };
    static const HashedString k3DSound("3DSound");
    static const HashedString kSource("Source");
    static const HashedString kStream("Stream");
    static const HashedString kLooping("Looping");
    static const HashedString kFalloffDistance("FalloffDistance");

    ConfigManager* pConfig = ConfigManager::GetInstance();
    for (const SSoundDefinition& Definition : Definitions)
    {
        const HashedString Context(*Definition.m_Name);
        pConfig->SetBool(k3DSound, Definition.m_3DSound, Context);
        pConfig->SetString(kSource, Definition.m_Source, Context);
        pConfig->SetBool(kStream, false, Context);
        pConfig->SetBool(kLooping, false, Context);
        if (Definition.m_FalloffDistance > 0.0f)
            pConfig->SetFloat(kFalloffDistance, Definition.m_FalloffDistance, Context);
    }
}

//----------------------------------------------------------------------------------
// Start-up
//----------------------------------------------------------------------------------
// Content is built once. A second call would grow the pools, moving the slots that g_Entities
// points at, so it finds the registry filled and leaves everything as it is.
void InitContent()
{
    if (g_Entities.Size() != 0)
        return;

    DefineSounds();
    BuildWaves();

    BuildHorizonMesh();
    SetUpEntity(g_Horizon, g_HorizonMesh, SEntity::EET_Horizon, 0.0f, false, Vector(0, 0, 0), EDL_Horizon);

    BuildTreeMesh();
    FillPool(g_Trees, kNumTrees, g_TreeMesh, SEntity::EET_Tree, 0.0f, false);
    for (unsigned int i = 0; i < kNumTrees; ++i)
        g_Trees[i].m_Location = RandomVector(Vector(-kTreeSpread, -kTreeSpread, 0.0f), Vector(kTreeSpread, kTreeSpread, 0.0f));
    RegisterPool(g_Trees, kNumTrees, EDL_Trees);

    BuildShipMesh();
    FillPool(g_Ships, kNumShips, g_ShipMesh, SEntity::EET_Ship, 1.0f, true);
    RegisterPool(g_Ships, kNumShips, EDL_Enemies);

    BuildBossMesh();
    FillPool(g_Bosses, kNumBosses, g_BossMesh, SEntity::EET_Boss, 1.5f, true);
    RegisterPool(g_Bosses, kNumBosses, EDL_Enemies);

    BuildShotMesh();
    FillPool(g_Shots, kNumShots, g_ShotMesh, SEntity::EET_Shot, 0.2f, true);
    RegisterPool(g_Shots, kNumShots, EDL_Shots);

    // Every explosion carries its debris arrays from the start, so spawning never allocates.
    BuildExplosionMesh();
    FillPool(g_Explosions, kNumExplosions, g_ExplosionMesh, SEntity::EET_Explosion, 0.0f, true);
    for (unsigned int i = 0; i < kNumExplosions; ++i)
    {
        SEntity& Explosion = g_Explosions[i];
        for (unsigned int Particle = 0; Particle < kNumParticles; ++Particle)
        {
            Explosion.m_ParticleLocations.PushBack(Vector(0, 0, 0));
            Explosion.m_ParticleVelocities.PushBack(Vector(0, 0, 0));
        }
    }
    RegisterPool(g_Explosions, kNumExplosions, EDL_Effects);

    BuildSpawnEffectMesh();
    FillPool(g_SpawnEffects, kNumSpawnEffects, g_SpawnEffectMesh, SEntity::EET_SpawnEffect, 0.0f, true);
    RegisterPool(g_SpawnEffects, kNumSpawnEffects, EDL_Effects);

    BuildCockpitMesh();
    SetUpEntity(g_Player, g_CockpitMesh, SEntity::EET_Player, 1.0f, false, Vector(0, 0, 0.5f), EDL_Cockpit);

    BuildCrack1Mesh();
    SetUpEntity(g_Crack1, g_Crack1Mesh, SEntity::EET_Crack, 0.0f, true, Vector(0, 0, 0), EDL_Cockpit);

    BuildCrack2Mesh();
    SetUpEntity(g_Crack2, g_Crack2Mesh, SEntity::EET_Crack, 0.0f, true, Vector(0, 0, 0), EDL_Cockpit);

    BuildPUpHealMesh();
    SetUpEntity(g_PUpHeal, g_PUpHealMesh, SEntity::EET_PUpHeal, 1.0f, true, Vector(0, 0, 0), EDL_PowerUps);
    BuildPUpSpreadMesh();
    SetUpEntity(g_PUpSpread, g_PUpSpreadMesh, SEntity::EET_PUpSpread, 1.0f, true, Vector(0, 0, 0), EDL_PowerUps);
    BuildPUpPowerMesh();
    SetUpEntity(g_PUpPower, g_PUpPowerMesh, SEntity::EET_PUpPower, 1.0f, true, Vector(0, 0, 0), EDL_PowerUps);

    // Nothing registered may be of an undefined kind; the walk goes on after a report.
    for (Multimap<unsigned int, SEntity*>::Iterator EntityIter = g_Entities.Begin(); EntityIter != g_Entities.End(); ++EntityIter)
        ASSERTDESC(( *EntityIter )->m_Type != SEntity::EET_None, "Spawning something with an undefined type.");
}
