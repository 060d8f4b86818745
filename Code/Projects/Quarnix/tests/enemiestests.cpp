// enemiestests -- ships and bosses: where they appear, turning, closing in, holding, firing, and
// how the speed scale and the player's death change that.
#include "gametestsupport.h"

#include "enemies.h"

#include <cmath>

namespace
{

class EnemiesTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        HoldWave();
    }

    // A wave whose ships may fire.
    static void LetShipsFire()
    {
        g_CurrentWave = &g_Waves[1];
        HoldWave();
    }

    static float DistanceToPlayer(const SEntity& Enemy) { return (g_Player.m_Location - Enemy.m_Location).Length(); }

    static float FacingOf(const SEntity& Enemy)
    {
        return GetForwardFromAngles(Enemy.m_Orientation).Dot((g_Player.m_Location - Enemy.m_Location).GetNormalized());
    }
};


}  // namespace

// Ships appear 6 to 15 units from the player at its height, with a flash on the ground below;
// bosses 8 to 15 units. A full pool spawns nothing at all.
TEST_F(EnemiesTest, SpawnAroundThePlayer)
{
    g_Player.m_Location = Vector(3.0f, -4.0f, 0.5f);
    for (unsigned i = 0; i < kNumShips; ++i)
    {
        SpawnShip();
        const SEntity& Ship = g_Ships[i];
        ASSERT_FALSE(Ship.m_Dead) << i;
        EXPECT_FLOAT_EQ(Ship.m_Location.z, 0.5f);
        EXPECT_GE(DistanceToPlayer(Ship), 6.0f - 1.0e-4f);
        EXPECT_LE(DistanceToPlayer(Ship), 15.0f + 1.0e-4f);
        EXPECT_FLOAT_EQ(Ship.m_Timer, 0.8f);
        EXPECT_FLOAT_EQ(Ship.m_SoundTimer, 1.6f);
        EXPECT_TRUE(NearVector(g_SpawnEffects[i].m_Location, Ship.m_Location - Vector(0.0f, 0.0f, 0.5f), 0.0f));
    }
    EXPECT_EQ(m_Audio.Count("Spawn"), int(kNumShips));
    SpawnShip();
    EXPECT_EQ(m_Audio.Count("Spawn"), int(kNumShips));
    EXPECT_EQ(CountLive(g_SpawnEffects, kNumSpawnEffects), kNumShips);

    SpawnBoss();
    const SEntity& Boss = g_Bosses[0];
    ASSERT_FALSE(Boss.m_Dead);
    EXPECT_GE(DistanceToPlayer(Boss), 8.0f - 1.0e-4f);
    EXPECT_LE(DistanceToPlayer(Boss), 15.0f + 1.0e-4f);
    EXPECT_FLOAT_EQ(Boss.m_Timer, 2.0f);
    EXPECT_FLOAT_EQ(Boss.m_SoundTimer, 0.8f);
}

// A ship facing away turns left at 1 radian per second without moving, then flies in, stops within
// 4.5 units and lines up; in the first wave it never fires. Its engine sounds every 1.6 s.
TEST_F(EnemiesTest, ShipTurnsClosesInAndHolds)
{
    SEntity& Ship = PlaceShip(0, Vector(0.0f, 10.0f, 0.5f));
    Ship.m_SoundTimer = 1.6f;
    RunFrames(16);
    EXPECT_FLOAT_EQ(Ship.m_Orientation.z, 0.25f);
    EXPECT_TRUE(NearVector(Ship.m_Location, Vector(0.0f, 10.0f, 0.5f), 0.0f));

    RunFrames(640 - 16);
    EXPECT_LE(DistanceToPlayer(Ship), 4.5f);
    EXPECT_GT(DistanceToPlayer(Ship), 4.4f);
    EXPECT_GE(FacingOf(Ship), 0.98f);
    EXPECT_FLOAT_EQ(Ship.m_Location.z, 0.5f);
    EXPECT_EQ(m_Audio.Count("ShipShot"), 0);
    EXPECT_TRUE(LiveShots().empty());
    EXPECT_EQ(m_Audio.Count("Ship"), 6);   // at 1.6, 3.2, 4.8, 6.4, 8.0 and 9.6 s
}

// A player exactly at the ship's position gives no direction: the ship turns left.
TEST_F(EnemiesTest, PlayerOnTopOfAShipMakesItTurnLeft)
{
    SEntity& Ship = PlaceShip(0, g_Player.m_Location);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Ship.m_Orientation.z, 1.0f / 64.0f);
    EXPECT_TRUE(NearVector(Ship.m_Location, g_Player.m_Location, 0.0f));
}

// In a wave whose ships may fire, a lined-up ship fires first when its gun is ready 0.8 s after
// spawning, then every 0.8 s; its shots crack and finally kill the player, after which no enemy
// fires, while a ship further out still closes in on the place of death.
TEST_F(EnemiesTest, ShipsFireUntilThePlayerDies)
{
    LetShipsFire();
    SEntity& Gunner = PlaceShip(0, Vector(0.0f, 4.0f, 0.5f), kPi);
    Gunner.m_Timer = 0.8f;
    SEntity& Chaser = PlaceShip(1, Vector(0.0f, -12.0f, 0.5f), 0.0f);
    Chaser.m_Timer = 0.8f;

    RunFrames(51);
    EXPECT_EQ(m_Audio.Count("ShipShot"), 0);
    RunFrames(1);
    ASSERT_EQ(m_Audio.Count("ShipShot"), 1);
    EXPECT_TRUE(NearVector(m_Audio.m_Played.back().m_Location, Gunner.m_Location));
    ASSERT_EQ(LiveShots().size(), 1u);
    EXPECT_EQ(LiveShots()[0]->m_Owner, &Gunner);
    EXPECT_FALSE(LiveShots()[0]->m_Piercing);
    EXPECT_TRUE(NearVector(Gunner.m_Location, Vector(0.0f, 4.0f, 0.5f), 0.0f));   // holding, not moving

    RunFrames(64 * 6);
    EXPECT_TRUE(g_Player.m_Dead);
    EXPECT_EQ(m_Audio.Count("ShipShot"), 3);
    EXPECT_EQ(m_Audio.Count("Hit"), 3);
    EXPECT_LE(DistanceToPlayer(Chaser), 4.5f);
    EXPECT_FALSE(Gunner.m_Dead);
    EXPECT_FALSE(Chaser.m_Dead);
}

// Bosses ignore the first wave's hold-fire: a lined-up boss fires a fan of three shots once its
// gun is ready 2 s after spawning, while a ship in the same place holds fire.
TEST_F(EnemiesTest, BossFiresAFanEvenInTheFirstWave)
{
    SEntity& Boss = PlaceBoss(0, Vector(0.0f, 4.5f, 0.5f), kPi);
    Boss.m_Timer = 2.0f;
    SEntity& Ship = PlaceShip(0, Vector(-4.0f, 0.0f, 0.5f), -kPi / 2.0f);   // lined up on the player from its left
    Ship.m_Timer = 0.0f;
    RunFrames(127);
    EXPECT_EQ(m_Audio.Count("ShipShot"), 0);
    RunFrames(1);
    ASSERT_EQ(m_Audio.Count("ShipShot"), 1);
    std::vector<SEntity*> Shots = LiveShots();
    ASSERT_EQ(Shots.size(), 3u);
    EXPECT_FLOAT_EQ(Shots[0]->m_Orientation.z, kPi);
    EXPECT_FLOAT_EQ(Shots[1]->m_Orientation.z, kPi + kSpreadYaw);
    EXPECT_FLOAT_EQ(Shots[2]->m_Orientation.z, kPi - kSpreadYaw);
    for (SEntity* Shot : Shots)
        EXPECT_EQ(Shot->m_Owner, &Boss);
    EXPECT_FLOAT_EQ(Boss.m_Timer, 2.0f);
}

// The close range includes its boundary: a boss facing the player from exactly 5 units holds, from
// 5.01 it keeps flying at 2.5 units per second.
TEST_F(EnemiesTest, BossCloseRangeIncludesFiveUnits)
{
    SEntity& Holding = PlaceBoss(0, Vector(0.0f, 5.0f, 0.5f), kPi);
    SEntity& Flying = PlaceBoss(1, Vector(0.0f, -5.01f, 0.5f), 0.0f);
    RunFrames(1);
    EXPECT_TRUE(NearVector(Holding.m_Location, Vector(0.0f, 5.0f, 0.5f), 0.0f));
    EXPECT_FLOAT_EQ(Holding.m_Orientation.z, kPi);
    EXPECT_NEAR(Flying.m_Location.y, -5.01f + 2.5f / 64.0f, 1.0e-5f);
}

// The speed scale multiplies flying and turning: at 1.5 a ship flies 3 units and turns 1.5
// radians per second.
TEST_F(EnemiesTest, SpeedScaleSpeedsUpFlyingAndTurning)
{
    g_SpeedScale = 1.5f;
    SEntity& Flying = PlaceShip(0, Vector(0.0f, 20.0f, 0.5f), kPi);
    SEntity& Turning = PlaceShip(1, Vector(0.0f, 40.0f, 0.5f), 0.0f);   // facing straight away: turns left
    RunFrames(64);
    EXPECT_NEAR(Flying.m_Location.y, 17.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ(Turning.m_Orientation.z, 1.5f);
    EXPECT_TRUE(NearVector(Turning.m_Location, Vector(0.0f, 40.0f, 0.5f), 0.0f));
}
