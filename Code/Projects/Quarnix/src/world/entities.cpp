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

unsigned g_ShipsDestroyed  = 0;
unsigned g_BossesDestroyed = 0;

//----------------------------------------------------------------------------------
// Slot choice
//----------------------------------------------------------------------------------
// One pool's slot-choice rule. A bounded pool takes the free slot of lowest index, or nothing. A
// recycling pool takes a free slot at once; with none free it reuses the live slot closest to the
// end of its life, the lowest index among equal timers (only a strictly smaller timer replaces the
// best so far). A slot of the wrong kind is reported and then used like any other. Each pool keeps
// its own report texts and ignore flags, so ignoring one pool's check leaves the others armed.
struct SSlotRule
{
    Array<SEntity>&      m_Pool;
    unsigned int         m_Count;                // slots walked: the pool's fixed count
    SEntity::EEntityType m_Kind;                 // the kind every slot must have
    const char*          m_KindCheck;            // the kind check as its report names it
    // A recycling pool's check that a slot was found; null for a bounded pool.
    const char*          m_BestCheck;
    bool                 m_KindIgnored;
    bool                 m_BestIgnored;
};

static SSlotRule s_ShipSlots = {g_Ships, kNumShips, SEntity::EET_Ship,
                                "Ship->m_Type == SEntity::EET_Ship", nullptr, false, false};
static SSlotRule s_BossSlots = {g_Bosses, kNumBosses, SEntity::EET_Boss,
                                "Boss->m_Type == SEntity::EET_Boss", nullptr, false, false};
static SSlotRule s_ShotSlots = {g_Shots, kNumShots, SEntity::EET_Shot,
                                "Shot->m_Type == SEntity::EET_Shot", "BestShot", false, false};
static SSlotRule s_ExplosionSlots = {g_Explosions, kNumExplosions, SEntity::EET_Explosion,
                                     "Explosion->m_Type == SEntity::EET_Explosion", "BestExplosion", false, false};
static SSlotRule s_SpawnEffectSlots = {g_SpawnEffects, kNumSpawnEffects, SEntity::EET_SpawnEffect,
                                       "SpawnEffect->m_Type == SEntity::EET_SpawnEffect", "BestSpawnEffect", false, false};

static SEntity* ChooseSlot(SSlotRule& Rule)
{
    SEntity* pBest = nullptr;
    for (unsigned int i = 0; i < Rule.m_Count; ++i)
    {
        SEntity* pSlot = &Rule.m_Pool[i];
        if (!Rule.m_KindIgnored && pSlot->m_Type != Rule.m_Kind)
            ReportFailedCheck(Rule.m_KindCheck, "", __PRETTY_FUNCTION__, __FILE__, __LINE__, &Rule.m_KindIgnored);
        if (pSlot->m_Dead)
            return pSlot;
        if (Rule.m_BestCheck && (!pBest || pBest->m_Timer > pSlot->m_Timer))
            pBest = pSlot;
    }
    if (Rule.m_BestCheck && !pBest && !Rule.m_BestIgnored)
        ReportFailedCheck(Rule.m_BestCheck, "", __PRETTY_FUNCTION__, __FILE__, __LINE__, &Rule.m_BestIgnored);
    return pBest;
}

SEntity* ChooseShipSlot()
{
    return ChooseSlot(s_ShipSlots);
}

SEntity* ChooseBossSlot()
{
    return ChooseSlot(s_BossSlots);
}

SEntity* ChooseShotSlot()
{
    return ChooseSlot(s_ShotSlots);
}

SEntity* ChooseExplosionSlot()
{
    return ChooseSlot(s_ExplosionSlots);
}

SEntity* ChooseSpawnEffectSlot()
{
    return ChooseSlot(s_SpawnEffectSlots);
}

//----------------------------------------------------------------------------------
// Game start
//----------------------------------------------------------------------------------
// Every spawnable slot becomes free; registrations stay as they are. No kind check here: a slot of
// the wrong kind is reported when it is next spawned or ticked.
void ResetPools()
{
    for (unsigned int i = 0; i < kNumShips; ++i)
        g_Ships[i].m_Dead = true;
    for (unsigned int i = 0; i < kNumBosses; ++i)
        g_Bosses[i].m_Dead = true;
    for (unsigned int i = 0; i < kNumExplosions; ++i)
        g_Explosions[i].m_Dead = true;
    for (unsigned int i = 0; i < kNumSpawnEffects; ++i)
        g_SpawnEffects[i].m_Dead = true;
    for (unsigned int i = 0; i < kNumShots; ++i)
        g_Shots[i].m_Dead = true;
}
