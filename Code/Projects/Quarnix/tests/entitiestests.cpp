// entitiestests -- the slot-choice rules of the pools, their kind checks, and the pool reset.
#include "worldtestsupport.h"

#include <gtest/gtest.h>

namespace
{

class EntitiesTest : public ::testing::Test
{
protected:
    void SetUp() override { RebuildContent(); }

    // Makes every slot of a pool live, slot i with lifetime Timers[i] (or 1 when not given).
    static void MakeLive(Array<SEntity>& Pool, unsigned int Count, std::initializer_list<float> Timers = {})
    {
        for (unsigned int i = 0; i < Count; ++i)
        {
            Pool[i].m_Dead = false;
            Pool[i].m_Timer = i < Timers.size() ? Timers.begin()[i] : 1.0f;
        }
    }
};

}  // namespace

// The first free slot is taken, also when a live slot of lower index is about to expire.
TEST_F(EntitiesTest, FreeSlotWinsOverAnExpiringLiveOne)
{
    MakeLive(g_Shots, 20);
    g_Shots[0].m_Timer = 0.0001f;
    g_Shots[7].m_Dead = true;
    EXPECT_EQ(ChooseShotSlot(), &g_Shots[7]);

    EXPECT_EQ(ChooseShipSlot(), &g_Ships[0]);
    g_Ships[0].m_Dead = false;
    EXPECT_EQ(ChooseShipSlot(), &g_Ships[1]);
}

// With every slot live the recycling pools reuse the slot of least remaining lifetime, the lowest
// index among equals; the bounded pools give nothing.
TEST_F(EntitiesTest, FullPoolsRecycleTheOldestOrRefuse)
{
    // 20 shots fired 0.05 s apart: the first has least time left, and the 21st reuses it.
    for (unsigned int i = 0; i < 20; ++i)
    {
        for (unsigned int j = 0; j < i; ++j)
            g_Shots[j].m_Timer -= 0.05f;
        SEntity* Shot = ChooseShotSlot();
        ASSERT_EQ(Shot, &g_Shots[i]);
        Shot->m_Dead = false;
        Shot->m_Timer = 1.5f;
    }
    EXPECT_EQ(ChooseShotSlot(), &g_Shots[0]);

    MakeLive(g_Shots, 20, {0.9f, 0.4f, 0.8f, 0.4f, 0.5f});
    EXPECT_EQ(ChooseShotSlot(), &g_Shots[1]);

    MakeLive(g_Explosions, 5, {0.6f, 0.6f, 0.6f, 0.6f, 0.6f});
    EXPECT_EQ(ChooseExplosionSlot(), &g_Explosions[0]);
    MakeLive(g_SpawnEffects, 12, {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.1f});
    EXPECT_EQ(ChooseSpawnEffectSlot(), &g_SpawnEffects[11]);

    MakeLive(g_Ships, 10);
    EXPECT_EQ(ChooseShipSlot(), nullptr);
    MakeLive(g_Bosses, 3);
    EXPECT_EQ(ChooseBossSlot(), nullptr);
}

// A slot of the wrong kind is reported with the pool's check and then used anyway; the walk stops
// at the free slot, so slots after it are not checked.
TEST_F(EntitiesTest, WrongKindIsReportedAndUsed)
{
    ReportCatcher Catcher;
    g_Ships[0].m_Type = SEntity::EET_Boss;
    g_Ships[1].m_Type = SEntity::EET_Boss;
    EXPECT_EQ(ChooseShipSlot(), &g_Ships[0]);
    EXPECT_EQ(ReportCatcher::Count("Ship->m_Type == SEntity::EET_Ship"), 1);

    g_Shots[3].m_Type = SEntity::EET_Ship;
    MakeLive(g_Shots, 20);
    EXPECT_EQ(ChooseShotSlot(), &g_Shots[0]);
    EXPECT_EQ(ReportCatcher::Count("Shot->m_Type == SEntity::EET_Shot"), 1);

    g_Bosses[2].m_Type = SEntity::EET_None;
    g_Bosses[0].m_Dead = false;
    g_Bosses[1].m_Dead = false;
    EXPECT_EQ(ChooseBossSlot(), &g_Bosses[2]);
    EXPECT_EQ(ReportCatcher::Count("Boss->m_Type == SEntity::EET_Boss"), 1);

    g_Explosions[0].m_Type = SEntity::EET_Shot;
    EXPECT_EQ(ChooseExplosionSlot(), &g_Explosions[0]);
    EXPECT_EQ(ReportCatcher::Count("Explosion->m_Type == SEntity::EET_Explosion"), 1);
    g_SpawnEffects[0].m_Type = SEntity::EET_Shot;
    EXPECT_EQ(ChooseSpawnEffectSlot(), &g_SpawnEffects[0]);
    EXPECT_EQ(ReportCatcher::Count("SpawnEffect->m_Type == SEntity::EET_SpawnEffect"), 1);
}

// A restart frees every slot of the spawnable pools and keeps every registration.
TEST_F(EntitiesTest, ResetPoolsFreesEverySlotAndKeepsTheRegistry)
{
    MakeLive(g_Ships, 10);
    MakeLive(g_Bosses, 3);
    MakeLive(g_Shots, 20);
    MakeLive(g_Explosions, 5);
    MakeLive(g_SpawnEffects, 12);
    ResetPools();

    struct SPool
    {
        Array<SEntity>* m_Pool;
        unsigned int    m_Count;
    };
    for (const SPool& Pool : {SPool{&g_Ships, 10}, SPool{&g_Bosses, 3}, SPool{&g_Shots, 20}, SPool{&g_Explosions, 5}, SPool{&g_SpawnEffects, 12}})
        for (unsigned int i = 0; i < Pool.m_Count; ++i)
            EXPECT_TRUE((*Pool.m_Pool)[i].m_Dead);
    for (unsigned int i = 0; i < 20; ++i)
        EXPECT_FALSE(g_Trees[i].m_Dead);
    EXPECT_EQ(g_Entities.Size(), 77u);
}
