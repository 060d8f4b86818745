// wavestests -- wave progression, spawn timing, the speed scale, the wave table's loop, and the
// power-ups the waves place.
#include "gametestsupport.h"

#include "waves.h"

namespace
{

class WavesTest : public GameTest
{
protected:
    // Ends the running wave at once: everything spawned, every enemy gone. The next frame's
    // TickWave starts the following wave.
    static void ClearWave()
    {
        g_CurrentWave->m_NumSpawned = g_CurrentWave->m_NumSpawns;
        for (unsigned i = 0; i < kNumShips; ++i)
            g_Ships[i].m_Dead = true;
        for (unsigned i = 0; i < kNumBosses; ++i)
            g_Bosses[i].m_Dead = true;
    }

    static unsigned WaveIndex() { return unsigned(g_CurrentWave - &g_Waves[0]); }
};

}  // namespace

// The first ship comes in the frame in which 0.5 s have passed since the game started, the second
// 0.5 s later, each with a spawn flash and its sound; then the wave waits for them to die.
TEST_F(WavesTest, ShipsComeEveryHalfSecond)
{
    SetStep(0.125f);
    RunFrames(3);
    EXPECT_EQ(CountLive(g_Ships, kNumShips), 0u);
    RunFrames(1);
    EXPECT_EQ(CountLive(g_Ships, kNumShips), 1u);
    EXPECT_FALSE(g_Ships[0].m_Dead);
    EXPECT_EQ(CountLive(g_SpawnEffects, kNumSpawnEffects), 1u);
    EXPECT_EQ(m_Audio.Count("Spawn"), 1);
    RunFrames(3);
    EXPECT_EQ(CountLive(g_Ships, kNumShips), 1u);
    RunFrames(1);
    EXPECT_EQ(CountLive(g_Ships, kNumShips), 2u);
    RunFrames(16);
    EXPECT_EQ(CountLive(g_Ships, kNumShips), 2u);
    EXPECT_EQ(g_WaveNumber, 1);
    EXPECT_EQ(m_Audio.Count("Wave"), 0);
}

// Destroying the last enemy of wave 1 starts wave 2 in the next frame: "Wave" plays, the number is
// 2 and enemies are 10 percent faster.
TEST_F(WavesTest, ClearingWaveOneStartsWaveTwo)
{
    EXPECT_FLOAT_EQ(g_SpeedScale, 1.0f);
    SetStep(0.125f);
    RunFrames(8);
    ASSERT_EQ(CountLive(g_Ships, kNumShips), 2u);
    HitEntity(g_Ships[0]);
    RunFrames(1);
    EXPECT_EQ(g_WaveNumber, 1);
    HitEntity(g_Ships[1]);
    EXPECT_EQ(m_Audio.Count("Wave"), 0);
    RunFrames(1);
    EXPECT_EQ(g_WaveNumber, 2);
    EXPECT_EQ(WaveIndex(), 1u);
    EXPECT_FLOAT_EQ(g_SpeedScale, 1.1f);
    EXPECT_EQ(m_Audio.Count("Wave"), 1);
    EXPECT_EQ(g_CurrentWave->m_NumSpawned, 0u);
    EXPECT_EQ(ScreenText(36, 21, 7), "Wave: 2");
}

// The table runs through indices 0 to 8 once, then wave 10 plays index 1 again; the speed scale
// grows by 0.1 per wave, and the wave line grows to the right from column 36.
TEST_F(WavesTest, WaveTenPlaysIndexOne)
{
    const unsigned Expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2};
    for (unsigned i = 0; i < 10; ++i)
    {
        ClearWave();
        RunFrames(1);
        EXPECT_EQ(WaveIndex(), Expected[i]) << "wave " << g_WaveNumber;
        EXPECT_EQ(g_WaveNumber, int(i) + 2);
    }
    EXPECT_NEAR(g_SpeedScale, 2.0f, 1.0e-5f);   // wave 11
    EXPECT_EQ(ScreenText(36, 21, 8), "Wave: 11");
    EXPECT_EQ(CellChar(44, 21), ' ');
}

// Wave 3 places the power power-up 4 to 8 units from the player, on the ground, with a flash and
// its sound; one still lying from before stays where it is and no second flash comes.
TEST_F(WavesTest, WaveThreePlacesThePowerPowerUp)
{
    g_Player.m_Location = Vector(5.0f, -2.0f, 0.5f);
    ClearWave();
    RunFrames(1);
    ClearWave();
    m_Audio.Forget();
    RunFrames(1);
    ASSERT_EQ(g_WaveNumber, 3);
    ASSERT_FALSE(g_PUpPower.m_Dead);
    const Vector Offset = g_PUpPower.m_Location - Vector(5.0f, -2.0f, 0.0f);
    EXPECT_FLOAT_EQ(g_PUpPower.m_Location.z, 0.0f);
    EXPECT_GE(Offset.Length(), 4.0f - 1.0e-5f);
    EXPECT_LE(Offset.Length(), 8.0f + 1.0e-5f);
    EXPECT_TRUE(g_PUpHeal.m_Dead);
    EXPECT_TRUE(g_PUpSpread.m_Dead);
    EXPECT_EQ(CountLive(g_SpawnEffects, kNumSpawnEffects), 1u);
    EXPECT_TRUE(NearVector(g_SpawnEffects[0].m_Location, g_PUpPower.m_Location));
    EXPECT_EQ(m_Audio.Names(), (std::vector<std::string>{"Spawn", "Wave"}));

    // Round again to wave 11, index 2, with the power-up still lying where it was.
    const Vector LyingAt = g_PUpPower.m_Location;
    for (int i = 0; i < 7; ++i)
    {
        ClearWave();
        RunFrames(1);
    }
    ASSERT_EQ(WaveIndex(), 1u);
    ClearWave();
    for (unsigned i = 0; i < kNumSpawnEffects; ++i)
        g_SpawnEffects[i].m_Dead = true;
    RunFrames(1);
    ASSERT_EQ(WaveIndex(), 2u);
    EXPECT_TRUE(NearVector(g_PUpPower.m_Location, LyingAt, 0.0f));
    EXPECT_EQ(CountLive(g_SpawnEffects, kNumSpawnEffects), 0u);
}

// Wave 5 spawns a single boss and places the heal power-up; wave 9 spawns three bosses half a
// second apart.
TEST_F(WavesTest, BossWaves)
{
    SetStep(0.125f);
    for (int i = 0; i < 4; ++i)
    {
        ClearWave();
        RunFrames(1);
    }
    ASSERT_EQ(g_WaveNumber, 5);
    EXPECT_FALSE(g_PUpHeal.m_Dead);
    RunFrames(20);
    EXPECT_EQ(CountLive(g_Bosses, kNumBosses), 1u);
    EXPECT_EQ(CountLive(g_Ships, kNumShips), 0u);

    for (int i = 0; i < 4; ++i)
    {
        ClearWave();
        RunFrames(1);
    }
    ASSERT_EQ(g_WaveNumber, 9);
    RunFrames(3);
    EXPECT_EQ(CountLive(g_Bosses, kNumBosses), 1u);
    RunFrames(4);
    EXPECT_EQ(CountLive(g_Bosses, kNumBosses), 2u);
    RunFrames(4);
    EXPECT_EQ(CountLive(g_Bosses, kNumBosses), 3u);
}

// Every row of the wave table, started on an empty field, spawns the enemies it names, of the
// kind it names, places the power-up it names, and once cleared hands over to the row it names.
TEST_F(WavesTest, EveryWaveRowSpawnsWhatItNames)
{
    const SEntity* const PowerUps[] = {&g_PUpHeal, &g_PUpSpread, &g_PUpPower};
    for (unsigned Index = 0; Index < g_Waves.Size(); ++Index)
    {
        const SWave& Row = g_Waves[Index];
        ResetPools();
        g_PUpHeal.m_Dead = g_PUpSpread.m_Dead = g_PUpPower.m_Dead = true;
        g_CurrentWave = &g_Waves[Index];
        StartCurrentWave();
        for (const SEntity* pPowerUp : PowerUps)
            EXPECT_EQ(pPowerUp->m_Dead, pPowerUp->m_Type != Row.m_PUpType) << "row " << Index;

        for (unsigned Spawn = 0; Spawn < Row.m_NumSpawns + 2; ++Spawn)
            TickWave(0.5f);   // one spawn per half second; the last two ticks find the wave complete
        EXPECT_EQ(CountLive(g_Ships, kNumShips), Row.m_IsBossWave ? 0u : Row.m_NumSpawns) << "row " << Index;
        EXPECT_EQ(CountLive(g_Bosses, kNumBosses), Row.m_IsBossWave ? Row.m_NumSpawns : 0u) << "row " << Index;

        ClearWave();
        TickWave(0.0f);
        EXPECT_EQ(WaveIndex(), Row.m_NextWaveIndex) << "row " << Index;
    }
}

// A spawn counts even when every ship slot is taken: no ship, no flash, no sound.
TEST_F(WavesTest, SpawnCountsWhenThePoolIsFull)
{
    SetStep(0.125f);
    for (unsigned i = 0; i < kNumShips; ++i)
        PlaceShip(i, Vector(20.0f + float(i), 20.0f, 0.5f));
    RunFrames(4);
    EXPECT_EQ(g_CurrentWave->m_NumSpawned, 1u);
    EXPECT_EQ(CountLive(g_SpawnEffects, kNumSpawnEffects), 0u);
    EXPECT_EQ(m_Audio.Count("Spawn"), 0);
}

// A wave whose follower lies outside the table is reported and played again instead.
TEST_F(WavesTest, NextIndexOutsideTheTableReplaysTheWave)
{
    SWave* Wave = g_CurrentWave;
    Wave->m_NextWaveIndex = 99;
    ClearWave();
    RunFrames(1);
    EXPECT_EQ(ReportCatcher::Count("g_CurrentWave->m_NextWaveIndex < g_Waves.Size()"), 1);
    EXPECT_EQ(ReportCatcher::Count("Index < m_Size"), 0);
    EXPECT_EQ(g_CurrentWave, Wave);
    EXPECT_EQ(g_WaveNumber, 2);
}

// Only the three power-up kinds can be placed; another kind is reported and places nothing.
TEST_F(WavesTest, SpawnPUpRefusesOtherKinds)
{
    SpawnPUp(SEntity::EET_Ship);
    EXPECT_EQ(ReportCatcher::Count("PUpType == SEntity::EET_PUpHeal"), 1);
    EXPECT_EQ(CountLive(g_SpawnEffects, kNumSpawnEffects), 0u);
    EXPECT_TRUE(g_PUpHeal.m_Dead);
}
