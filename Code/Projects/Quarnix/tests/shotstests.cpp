// shotstests -- shots in flight: speed and lifetime, the hit test along each tick's path,
// piercing, enemy shots hitting enemies, and who can never be hit.
#include "gametestsupport.h"

namespace
{

class ShotsTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        HoldWave();
    }

    // Presses fire for one frame; the shot flies in that frame already.
    void FireOnce()
    {
        m_Keys.Press(EVK_Space);
        RunFrames(1);
        m_Keys.Release(EVK_Space);
    }
};

}  // namespace

// At dt 0.1 a shot is 0.8 units ahead after the frame it was fired in.
TEST_F(ShotsTest, FliesEightUnitsPerSecond)
{
    SetStep(0.1f);
    FireOnce();
    std::vector<SEntity*> Shots = LiveShots();
    ASSERT_EQ(Shots.size(), 1u);
    EXPECT_TRUE(NearVector(Shots[0]->m_Location, Vector(0.0f, 0.8f, 0.5f)));
    EXPECT_FLOAT_EQ(Shots[0]->m_Timer, 1.4f);
}

// At dt 0.5 a shot moves 4 units per tick and dies in its third tick, having still moved in it:
// it ends 12 units from its start.
TEST_F(ShotsTest, LivesOneAndAHalfSeconds)
{
    SetStep(0.5f);
    FireOnce();
    SEntity* Shot = LiveShots().at(0);
    EXPECT_TRUE(NearVector(Shot->m_Location, Vector(0.0f, 4.0f, 0.5f)));
    RunFrames(1);
    EXPECT_FALSE(Shot->m_Dead);
    EXPECT_TRUE(NearVector(Shot->m_Location, Vector(0.0f, 8.0f, 0.5f)));
    RunFrames(1);
    EXPECT_TRUE(Shot->m_Dead);
    EXPECT_TRUE(NearVector(Shot->m_Location, Vector(0.0f, 12.0f, 0.5f)));
}

// A ship (radius 1.0) 1.1 units beside the shot's path is hit (1.1 < 1.0 + 0.2), at 1.3 it is not.
TEST_F(ShotsTest, HitsWithinTheSumOfTheRadii)
{
    const struct
    {
        float m_Offset;
        bool  m_Hit;
    } Cases[] = {{1.1f, true}, {-1.1f, true}, {1.3f, false}, {-1.3f, false}, {0.0f, true}};
    for (const auto& Case : Cases)
    {
        StartGame();
        HoldWave();
        m_Audio.Forget();
        SEntity& Ship = PlaceShip(0, Vector(Case.m_Offset, 5.0f, 0.5f));   // facing away: turns on the spot
        FireOnce();
        RunFrames(63);
        EXPECT_EQ(Ship.m_Dead, Case.m_Hit) << Case.m_Offset;
        EXPECT_EQ(m_Audio.Count("Explosion"), Case.m_Hit ? 1 : 0) << Case.m_Offset;
        EXPECT_EQ(CountLive(g_Explosions, kNumExplosions), Case.m_Hit ? 1u : 0u) << Case.m_Offset;
    }
}

// A hit destroys the ship, starts an explosion half a unit below it and uses the shot up.
TEST_F(ShotsTest, HitExplodesTheShipAndUsesTheShotUp)
{
    SEntity& Ship = PlaceShip(3, Vector(0.0f, 3.0f, 0.5f));
    FireOnce();
    RunFrames(16);
    EXPECT_TRUE(Ship.m_Dead);
    EXPECT_TRUE(LiveShots().empty());
    ASSERT_FALSE(g_Explosions[0].m_Dead);
    EXPECT_TRUE(NearVector(g_Explosions[0].m_Location, Vector(0.0f, 3.0f, 0.0f)));
    ASSERT_EQ(m_Audio.Count("Explosion"), 1);
}

// The test covers the whole path of a tick: a ship 3 units ahead is hit by a tick of 5 units.
TEST_F(ShotsTest, FastTickCannotStepOverATarget)
{
    SetStep(0.625f);
    SEntity& Ship = PlaceShip(0, Vector(0.0f, 3.0f, 0.5f));
    FireOnce();
    EXPECT_TRUE(Ship.m_Dead);
}

// A power shot passes through two ships in a row, destroying both, and flies on; a plain shot
// destroys the first and dies.
TEST_F(ShotsTest, PowerShotPiercesTwoShips)
{
    g_HasPower = true;
    SEntity& Near = PlaceShip(0, Vector(0.0f, 3.0f, 0.5f));
    SEntity& Far = PlaceShip(1, Vector(0.0f, 6.0f, 0.5f));
    FireOnce();
    RunFrames(63);
    EXPECT_TRUE(Near.m_Dead);
    EXPECT_TRUE(Far.m_Dead);
    ASSERT_EQ(LiveShots().size(), 1u);
    EXPECT_FLOAT_EQ(LiveShots()[0]->m_Location.y, 8.0f);

    StartGame();
    HoldWave();
    PlaceShip(0, Vector(0.0f, 3.0f, 0.5f));
    PlaceShip(1, Vector(0.0f, 6.0f, 0.5f));
    FireOnce();
    RunFrames(63);
    EXPECT_TRUE(g_Ships[0].m_Dead);
    EXPECT_FALSE(g_Ships[1].m_Dead);
    EXPECT_TRUE(LiveShots().empty());
}

// A plain shot whose path crosses two ships in one tick destroys both, though the first hit used
// it up.
TEST_F(ShotsTest, PlainShotHitsEveryTargetOfItsLastTick)
{
    SetStep(1.0f);
    PlaceShip(0, Vector(0.0f, 3.0f, 0.5f));
    PlaceShip(1, Vector(0.0f, 6.0f, 0.5f));
    FireOnce();
    EXPECT_TRUE(g_Ships[0].m_Dead);
    EXPECT_TRUE(g_Ships[1].m_Dead);
    EXPECT_TRUE(LiveShots().empty());
    EXPECT_EQ(m_Audio.Count("Explosion"), 2);
}

// A ship's shot that crosses another ship destroys it with an explosion and dies; its own shooter
// is never hit, even from inside its sphere.
TEST_F(ShotsTest, EnemyShotsHitOtherEnemiesButNeverTheirShooter)
{
    SEntity& Shooter = PlaceShip(0, Vector(-3.0f, 8.0f, 0.5f));   // both facing away: they turn on the spot
    SEntity& Victim = PlaceShip(1, Vector(3.0f, 8.0f, 0.5f));
    SpawnShot(Shooter.m_Location, Vector(0.0f, 0.0f, -1.5707964f), &Shooter);   // towards +X
    RunFrames(64);
    EXPECT_FALSE(Shooter.m_Dead);
    EXPECT_TRUE(Victim.m_Dead);
    EXPECT_TRUE(LiveShots().empty());
    EXPECT_EQ(m_Audio.Count("Explosion"), 1);

    SEntity& Boss = PlaceBoss(0, Vector(-3.0f, -8.0f, 0.5f), 3.1415927f);
    SpawnShot(Boss.m_Location, Vector(0.0f, 0.0f, 0.0f), &Boss);
    RunFrames(8);
    EXPECT_FALSE(Boss.m_Dead);
    EXPECT_EQ(LiveShots().size(), 1u);
}

// The player's own shots never hit the player, though every one starts inside the cockpit's sphere.
TEST_F(ShotsTest, PlayerShotsNeverHitThePlayer)
{
    g_Player.m_Orientation.z = 3.0f;
    FireOnce();
    RunFrames(8);
    EXPECT_TRUE(g_Crack1.m_Dead);
    EXPECT_EQ(m_Audio.Count("Hit"), 0);
}

// Dead ships, power-ups and trees in the path leave the shot unaffected.
TEST_F(ShotsTest, PassesThroughWhatCannotBeHit)
{
    g_Ships[0].m_Location = Vector(0.0f, 2.0f, 0.5f);   // dead slot
    g_PUpHeal.m_Dead = false;
    g_PUpHeal.m_Location = Vector(0.0f, 4.0f, 0.5f);
    g_Trees[0].m_Location = Vector(0.0f, 6.0f, 0.5f);
    FireOnce();
    RunFrames(63);
    ASSERT_EQ(LiveShots().size(), 1u);
    EXPECT_GT(LiveShots()[0]->m_Location.y, 7.0f);
    EXPECT_TRUE(g_Ships[0].m_Dead);
    EXPECT_FALSE(g_PUpHeal.m_Dead);
    EXPECT_EQ(m_Audio.Count("Explosion"), 0);
}

// With every slot flying, a new shot takes over the one with least lifetime left.
TEST_F(ShotsTest, TwentyFirstShotReusesTheOldest)
{
    for (int i = 0; i < 21; ++i)
    {
        m_Keys.Press(EVK_Space);
        RunFrames(1);
        m_Keys.Release(EVK_Space);
        RunFrames(1);
    }
    EXPECT_EQ(LiveShots().size(), 20u);
    EXPECT_FLOAT_EQ(g_Shots[0].m_Timer, 1.5f - 2.0f / 64.0f);   // the 21st, fired one frame before the last
    EXPECT_FLOAT_EQ(g_Shots[1].m_Timer, 1.5f - 40.0f / 64.0f);
}
