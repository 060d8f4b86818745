// effectstests -- explosions and their debris, spawn flashes, their lifetimes and slot reuse.
#include "gametestsupport.h"

#include "effects.h"

namespace
{

class EffectsTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        HoldWave();
    }
};

}  // namespace

// All 14 particles start 0.3 above the explosion point; after 0.5 s each lies 2.0 units from there.
// The explosion faces the way the player looked when it started, and plays "Explosion" there.
TEST_F(EffectsTest, DebrisFliesFourUnitsPerSecond)
{
    SetStep(0.125f);
    g_Player.m_Orientation.z = 0.25f;
    SpawnExplosion(Vector(0.0f, 10.0f, 0.0f));
    SEntity& Explosion = g_Explosions[0];
    ASSERT_FALSE(Explosion.m_Dead);
    EXPECT_FLOAT_EQ(Explosion.m_Orientation.z, 0.25f);
    ASSERT_EQ(Explosion.m_ParticleLocations.Size(), kNumParticles);
    for (unsigned i = 0; i < kNumParticles; ++i)
    {
        EXPECT_TRUE(NearVector(Explosion.m_ParticleLocations[i], Vector(0.0f, 10.0f, 0.3f), 0.0f)) << i;
        EXPECT_NEAR(Explosion.m_ParticleVelocities[i].Length(), 4.0f, 1.0e-5f) << i;
    }
    ASSERT_EQ(m_Audio.Count("Explosion"), 1);
    EXPECT_TRUE(NearVector(m_Audio.m_Played[0].m_Location, Vector(0.0f, 10.0f, 0.0f)));

    RunFrames(4);
    EXPECT_FALSE(Explosion.m_Dead);
    EXPECT_TRUE(NearVector(Explosion.m_Location, Vector(0.0f, 10.0f, 0.0f)));   // the mesh itself stays put
    for (unsigned i = 0; i < kNumParticles; ++i)
        EXPECT_NEAR((Explosion.m_ParticleLocations[i] - Vector(0.0f, 10.0f, 0.3f)).Length(), 2.0f, 1.0e-5f) << i;
}

// An explosion lives 0.6 s: with dt 0.3 it dies in its second tick, its debris still moving in it.
// A spawn flash lives 0.4 s: with dt 0.2 it dies in its second tick.
TEST_F(EffectsTest, LifetimesEndExactly)
{
    SetStep(0.3f);
    SpawnExplosion(Vector(0.0f, 10.0f, 0.0f));
    RunFrames(1);
    EXPECT_FALSE(g_Explosions[0].m_Dead);
    RunFrames(1);
    EXPECT_TRUE(g_Explosions[0].m_Dead);
    EXPECT_NEAR((g_Explosions[0].m_ParticleLocations[0] - Vector(0.0f, 10.0f, 0.3f)).Length(), 2.4f, 1.0e-5f);

    SetStep(0.2f);
    SpawnSpawnEffect(Vector(1.0f, 2.0f, 0.0f));
    SEntity& Flash = g_SpawnEffects[0];
    EXPECT_TRUE(NearVector(Flash.m_Location, Vector(1.0f, 2.0f, 0.0f)));
    EXPECT_EQ(m_Audio.Count("Spawn"), 1);
    RunFrames(1);
    EXPECT_FALSE(Flash.m_Dead);
    RunFrames(1);
    EXPECT_TRUE(Flash.m_Dead);
}

// Six ships destroyed in one frame: the sixth explosion takes over slot 0, the first of five with
// equal time left, and every one of them plays its sound.
TEST_F(EffectsTest, SixthExplosionReusesTheFirstSlot)
{
    SetStep(1.0f);
    g_HasPower = true;
    for (unsigned i = 0; i < 6; ++i)
        PlaceShip(i, Vector(0.0f, 2.0f + float(i), 0.5f));
    m_Keys.Press(EVK_Space);
    RunFrames(1);
    EXPECT_EQ(CountLive(g_Ships, kNumShips), 0u);
    EXPECT_EQ(m_Audio.Count("Explosion"), 6);
    EXPECT_EQ(CountLive(g_Explosions, kNumExplosions), 0u);   // a whole second has passed: all gone
    EXPECT_TRUE(NearVector(g_Explosions[0].m_Location, Vector(0.0f, 7.0f, 0.0f)));
    EXPECT_TRUE(NearVector(g_Explosions[1].m_Location, Vector(0.0f, 3.0f, 0.0f)));
    EXPECT_TRUE(NearVector(g_Explosions[4].m_Location, Vector(0.0f, 6.0f, 0.0f)));
}

// Thirteen flashes at once: the thirteenth reuses the flash with least time left.
TEST_F(EffectsTest, SpawnFlashesRecycleTheOldest)
{
    for (int i = 0; i < 12; ++i)
    {
        SpawnSpawnEffect(Vector(float(i), 0.0f, 0.0f));
        RunFrames(1);
    }
    SpawnSpawnEffect(Vector(99.0f, 0.0f, 0.0f));
    EXPECT_TRUE(NearVector(g_SpawnEffects[0].m_Location, Vector(99.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(g_SpawnEffects[0].m_Timer, 0.4f);
}
