// frametests -- the frame and the game loop: Escape and Enter, the heads-up lines, the full reset
// of a new game, and the run a frame at a time with its frame limit.
#include "gametestsupport.h"

#include "effects.h"

namespace
{

class FrameTest : public GameTest
{
};

}  // namespace

// Escape held ends the program at the next frame, before anything ticks or is drawn.
TEST_F(FrameTest, EscapeEndsBeforeTheFrameRuns)
{
    RunFrames(4);
    const float SpawnTimer = g_CurrentWave->m_SpawnTimer;
    g_Renderer.Clear();
    m_Audio.Forget();
    m_Keys.Press(EVK_Escape);
    m_Keys.Press(EVK_W);
    EXPECT_FALSE(RunFrame());
    EXPECT_FALSE(g_Running);
    EXPECT_FLOAT_EQ(g_CurrentWave->m_SpawnTimer, SpawnTimer);
    EXPECT_TRUE(NearVector(g_Player.m_Location, Vector(0.0f, 0.0f, 0.5f), 0.0f));
    EXPECT_TRUE(WrittenCells().empty());
    EXPECT_TRUE(m_Audio.m_Listeners.empty());
}

// Enter does nothing while the player lives.
TEST_F(FrameTest, EnterWhileAliveDoesNothing)
{
    m_Keys.Press(EVK_Enter);
    EXPECT_TRUE(RunFrames(8));
    EXPECT_TRUE(g_Running);
    EXPECT_EQ(m_Audio.m_Listeners.size(), 8u);
}

// Enter while dead ends the game in the frame that sees it, leaving the program running; the
// next game starts afresh, and Enter held through the restart does nothing more.
TEST_F(FrameTest, EnterWhileDeadStartsANewGame)
{
    g_Player.m_Dead = true;
    EXPECT_TRUE(RunFrames(2));
    m_Keys.Press(EVK_Enter);
    EXPECT_FALSE(RunFrame());
    EXPECT_TRUE(g_Running);

    StartGame();
    EXPECT_TRUE(RunFrames(4));
    EXPECT_FALSE(g_Player.m_Dead);
}

// Escape and Enter together while dead: Escape wins and the program ends.
TEST_F(FrameTest, EscapeWinsOverEnter)
{
    g_Player.m_Dead = true;
    m_Keys.Press(EVK_Enter);
    m_Keys.Press(EVK_Escape);
    EXPECT_FALSE(RunFrame());
    EXPECT_FALSE(g_Running);
}

// A new game clears everything of the old one: wave 1 at speed 1.0, no enemy, shot, effect or
// power-up, the player back at the start facing +Y without cracks, power or spread; the first
// ship comes 0.5 s in.
TEST_F(FrameTest, NewGameResetsEverything)
{
    SetStep(0.125f);
    RunFrames(8);
    g_CurrentWave = &g_Waves[6];
    g_WaveNumber = 7;
    g_SpeedScale = 1.7f;
    g_HasPower = true;
    g_HasSpread = true;
    g_Crack1.m_Dead = false;
    g_Crack2.m_Dead = false;
    g_Player.m_Location = Vector(5.0f, 6.0f, 0.5f);
    g_Player.m_Orientation = Vector(0.0f, 0.0f, 4.0f);
    g_PUpHeal.m_Dead = false;
    g_PUpSpread.m_Dead = false;
    g_PUpPower.m_Dead = false;
    PlaceBoss(2, Vector(1.0f, 1.0f, 0.5f));
    SpawnShot(Vector(), Vector(), &g_Player);
    SpawnExplosion(Vector());
    SpawnSpawnEffect(Vector());
    g_Player.m_Dead = true;
    m_Keys.Press(EVK_Enter);
    ASSERT_FALSE(RunFrame());

    StartGame();
    EXPECT_EQ(g_WaveNumber, 1);
    EXPECT_EQ(g_CurrentWave, &g_Waves[0]);
    EXPECT_FLOAT_EQ(g_SpeedScale, 1.0f);
    EXPECT_FALSE(g_HasPower);
    EXPECT_FALSE(g_HasSpread);
    EXPECT_FALSE(g_Player.m_Dead);
    EXPECT_TRUE(NearVector(g_Player.m_Location, Vector(0.0f, 0.0f, 0.5f), 0.0f));
    EXPECT_TRUE(NearVector(g_Player.m_Orientation, Vector(), 0.0f));
    EXPECT_TRUE(g_Crack1.m_Dead);
    EXPECT_TRUE(g_Crack2.m_Dead);
    EXPECT_TRUE(g_PUpHeal.m_Dead);
    EXPECT_TRUE(g_PUpSpread.m_Dead);
    EXPECT_TRUE(g_PUpPower.m_Dead);
    EXPECT_EQ(CountLive(g_Ships, kNumShips) + CountLive(g_Bosses, kNumBosses), 0u);
    EXPECT_EQ(CountLive(g_Shots, kNumShots) + CountLive(g_Explosions, kNumExplosions), 0u);
    EXPECT_EQ(CountLive(g_SpawnEffects, kNumSpawnEffects), 0u);
    EXPECT_EQ(g_Entities.Size(), 77u);

    m_Keys.Release(EVK_Enter);
    RunFrames(3);
    EXPECT_EQ(CountLive(g_Ships, kNumShips), 0u);
    RunFrames(1);
    EXPECT_EQ(CountLive(g_Ships, kNumShips), 1u);
}

// The heads-up lines of a live player: the help line, the wave, POWER and SPREAD lit only while
// active, the Escape hint and the title.
TEST_F(FrameTest, HeadsUpLinesOfALivePlayer)
{
    RunFrames(1);
    EXPECT_EQ(ScreenText(23, 20, 35), "WASD/Arrow Keys: Move   Space: Fire");
    EXPECT_EQ(CellColor(23, 20), kAttrHudInfo);
    EXPECT_EQ(ScreenText(36, 21, 7), "Wave: 1");
    EXPECT_EQ(ScreenText(16, 21, 5), "POWER");
    EXPECT_EQ(CellColor(16, 21), kAttrHudInactive);
    EXPECT_EQ(ScreenText(59, 21, 6), "SPREAD");
    EXPECT_EQ(CellColor(59, 21), kAttrHudInactive);
    EXPECT_EQ(ScreenText(32, 22, 17), "Press Esc to end.");
    EXPECT_EQ(CellColor(32, 22), kAttrHudHelp);
    EXPECT_EQ(CellColor(18, 24), kAttrTitle);
    EXPECT_NE(CellChar(18, 24), ' ');

    g_HasPower = true;
    RunFrames(1);
    EXPECT_EQ(CellColor(16, 21), kAttrHudAlert);
    EXPECT_EQ(CellColor(59, 21), kAttrHudInactive);
}

// The run a frame at a time: Enter while dead ends the game in that frame and the next call starts
// a new one; the frame limit ends the run after its last frame is drawn; Escape ends it at once.
TEST_F(FrameTest, RunNextFrameRunsGameAfterGameUntilTheEnd)
{
    EXPECT_TRUE(RunNextFrame());   // starts a game first when none is running
    EXPECT_TRUE(RunNextFrame());
    ASSERT_FALSE(g_Player.m_Dead);

    g_Player.m_Dead = true;
    g_WaveNumber = 4;
    m_Keys.Press(EVK_Enter);
    EXPECT_TRUE(RunNextFrame());   // the game ends; the program goes on
    EXPECT_TRUE(g_Player.m_Dead);
    m_Keys.Release(EVK_Enter);
    EXPECT_TRUE(RunNextFrame());
    EXPECT_FALSE(g_Player.m_Dead);
    EXPECT_EQ(g_WaveNumber, 1);

    g_Options.m_Frames = g_FrameNumber + 2;
    EXPECT_TRUE(RunNextFrame());
    g_Renderer.Clear();
    EXPECT_FALSE(RunNextFrame());   // the last frame is still drawn
    EXPECT_FALSE(g_Running);
    EXPECT_EQ(ScreenText(36, 21, 7), "Wave: 1");
    g_Options.m_Frames = 0;

    g_Running = true;
    m_Keys.Press(EVK_Escape);
    EXPECT_FALSE(RunNextFrame());
    EXPECT_FALSE(g_Running);
}
