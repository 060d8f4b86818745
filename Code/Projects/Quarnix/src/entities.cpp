// entities -- the entity pools, the single entities, the registry and the slot-choice rules.
#include "entities.h"

#include "engineassert.h"

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
Array<SEntity> g_Ships;
Array<SEntity> g_Bosses;
Array<SEntity> g_Trees;
Array<SEntity> g_Shots;
Array<SEntity> g_Explosions;
Array<SEntity> g_SpawnEffects;

SEntity g_Player;
SEntity g_Crack1;
SEntity g_Crack2;
SEntity g_PUpHeal;
SEntity g_PUpSpread;
SEntity g_PUpPower;
SEntity g_Horizon;

Multimap<unsigned int, SEntity*> g_Entities;

int    g_WaveNumber  = 1;
SWave* g_CurrentWave = nullptr;
float  g_SpeedScale  = 1.0f;
bool   g_HasPower    = false;
bool   g_HasSpread   = false;

//----------------------------------------------------------------------------------
// Slot choice
//----------------------------------------------------------------------------------
// Bounded pools: the free slot of lowest index, or nothing. A slot of the wrong kind is reported
// and then used like any other.
SEntity* ChooseShipSlot()
{
    for (unsigned int i = 0; i < NUM_SHIPS; ++i)
    {
        SEntity* Ship = &g_Ships[i];
        ASSERT(Ship->m_Type == SEntity::EET_Ship);
        if (Ship->m_Dead)
            return Ship;
    }
    return nullptr;
}

SEntity* ChooseBossSlot()
{
    for (unsigned int i = 0; i < NUM_BOSSES; ++i)
    {
        SEntity* Boss = &g_Bosses[i];
        ASSERT(Boss->m_Type == SEntity::EET_Boss);
        if (Boss->m_Dead)
            return Boss;
    }
    return nullptr;
}

// Recycling pools: a free slot is taken at once; with none free, the live slot closest to the end
// of its life is reused, the lowest index among equal timers (only a strictly smaller timer
// replaces the best so far).
SEntity* ChooseShotSlot()
{
    SEntity* BestShot = nullptr;
    for (unsigned int i = 0; i < NUM_SHOTS; ++i)
    {
        SEntity* Shot = &g_Shots[i];
        ASSERT(Shot->m_Type == SEntity::EET_Shot);
        if (Shot->m_Dead)
            return Shot;
        if (!BestShot || BestShot->m_Timer > Shot->m_Timer)
            BestShot = Shot;
    }
    ASSERT(BestShot);
    return BestShot;
}

SEntity* ChooseExplosionSlot()
{
    SEntity* BestExplosion = nullptr;
    for (unsigned int i = 0; i < NUM_EXPLOSIONS; ++i)
    {
        SEntity* Explosion = &g_Explosions[i];
        ASSERT(Explosion->m_Type == SEntity::EET_Explosion);
        if (Explosion->m_Dead)
            return Explosion;
        if (!BestExplosion || BestExplosion->m_Timer > Explosion->m_Timer)
            BestExplosion = Explosion;
    }
    ASSERT(BestExplosion);
    return BestExplosion;
}

SEntity* ChooseSpawnEffectSlot()
{
    SEntity* BestSpawnEffect = nullptr;
    for (unsigned int i = 0; i < NUM_SPAWN_EFFECTS; ++i)
    {
        SEntity* SpawnEffect = &g_SpawnEffects[i];
        ASSERT(SpawnEffect->m_Type == SEntity::EET_SpawnEffect);
        if (SpawnEffect->m_Dead)
            return SpawnEffect;
        if (!BestSpawnEffect || BestSpawnEffect->m_Timer > SpawnEffect->m_Timer)
            BestSpawnEffect = SpawnEffect;
    }
    ASSERT(BestSpawnEffect);
    return BestSpawnEffect;
}

//----------------------------------------------------------------------------------
// Game start
//----------------------------------------------------------------------------------
// Every spawnable slot becomes free; registrations stay as they are. No kind check here: a slot of
// the wrong kind is reported when it is next spawned or ticked.
void ResetPools()
{
    for (unsigned int i = 0; i < NUM_SHIPS; ++i)
        g_Ships[i].m_Dead = true;
    for (unsigned int i = 0; i < NUM_BOSSES; ++i)
        g_Bosses[i].m_Dead = true;
    for (unsigned int i = 0; i < NUM_EXPLOSIONS; ++i)
        g_Explosions[i].m_Dead = true;
    for (unsigned int i = 0; i < NUM_SPAWN_EFFECTS; ++i)
        g_SpawnEffects[i].m_Dead = true;
    for (unsigned int i = 0; i < NUM_SHOTS; ++i)
        g_Shots[i].m_Dead = true;
}
