// content -- every entity of the game made and registered once at start-up, over the meshes, the
// wave table and the sound definitions.
#include "content.h"

#include "engineassert.h"
#include "meshes.h"
#include "randomgenerator.h"
#include "sounddefinitions.h"
#include "wavetable.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const float kTreeSpread = 14.0f;   // trees stand within this many units along x and y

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
    BuildMeshes();

    SetUpEntity(g_Horizon, g_HorizonMesh, SEntity::EET_Horizon, 0.0f, false, Vector(0, 0, 0), EDL_Horizon);

    FillPool(g_Trees, kNumTrees, g_TreeMesh, SEntity::EET_Tree, 0.0f, false);
    for (unsigned int i = 0; i < kNumTrees; ++i)
        g_Trees[i].m_Location = RandomVector(Vector(-kTreeSpread, -kTreeSpread, 0.0f), Vector(kTreeSpread, kTreeSpread, 0.0f));
    RegisterPool(g_Trees, kNumTrees, EDL_Trees);

    FillPool(g_Ships, kNumShips, g_ShipMesh, SEntity::EET_Ship, 1.0f, true);
    RegisterPool(g_Ships, kNumShips, EDL_Enemies);

    FillPool(g_Bosses, kNumBosses, g_BossMesh, SEntity::EET_Boss, 1.5f, true);
    RegisterPool(g_Bosses, kNumBosses, EDL_Enemies);

    FillPool(g_Shots, kNumShots, g_ShotMesh, SEntity::EET_Shot, 0.2f, true);
    RegisterPool(g_Shots, kNumShots, EDL_Shots);

    // Every explosion carries its debris arrays from the start, so spawning never allocates.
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

    FillPool(g_SpawnEffects, kNumSpawnEffects, g_SpawnEffectMesh, SEntity::EET_SpawnEffect, 0.0f, true);
    RegisterPool(g_SpawnEffects, kNumSpawnEffects, EDL_Effects);

    SetUpEntity(g_Player, g_CockpitMesh, SEntity::EET_Player, 1.0f, false, Vector(0, 0, 0.5f), EDL_Cockpit);

    SetUpEntity(g_Crack1, g_Crack1Mesh, SEntity::EET_Crack, 0.0f, true, Vector(0, 0, 0), EDL_Cockpit);

    SetUpEntity(g_Crack2, g_Crack2Mesh, SEntity::EET_Crack, 0.0f, true, Vector(0, 0, 0), EDL_Cockpit);

    SetUpEntity(g_PUpHeal, g_PUpHealMesh, SEntity::EET_PUpHeal, 1.0f, true, Vector(0, 0, 0), EDL_PowerUps);
    SetUpEntity(g_PUpSpread, g_PUpSpreadMesh, SEntity::EET_PUpSpread, 1.0f, true, Vector(0, 0, 0), EDL_PowerUps);
    SetUpEntity(g_PUpPower, g_PUpPowerMesh, SEntity::EET_PUpPower, 1.0f, true, Vector(0, 0, 0), EDL_PowerUps);

    // Nothing registered may be of an undefined kind; the walk goes on after a report.
    for (Multimap<unsigned int, SEntity*>::Iterator EntityIter = g_Entities.Begin(); EntityIter != g_Entities.End(); ++EntityIter)
        ASSERTDESC(( *EntityIter )->m_Type != SEntity::EET_None, "Spawning something with an undefined type.");
}
