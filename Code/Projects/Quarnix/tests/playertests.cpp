// playertests -- the cockpit: moving, turning, firing volleys, the listener, power-up pick-ups,
// damage and death, and the radar.
#include "gametestsupport.h"

#include "player.h"
#include "radar.h"

namespace
{

class PlayerTest : public GameTest
{
};

struct SMoveCase
{
    unsigned m_Key;
    Vector   m_Expected;   // where one second of the key takes the player from the start
};

}  // namespace

// One second of a movement key covers 3.5 units along the heading or across it.
TEST_F(PlayerTest, OneSecondOfAMoveKeyCoversThreeAndAHalfUnits)
{
    const SMoveCase Cases[] = {
        {EVK_W, Vector(0.0f, 3.5f, 0.5f)},  {EVK_Up, Vector(0.0f, 3.5f, 0.5f)},
        {EVK_S, Vector(0.0f, -3.5f, 0.5f)}, {EVK_Down, Vector(0.0f, -3.5f, 0.5f)},
        {EVK_D, Vector(3.5f, 0.0f, 0.5f)},  {EVK_A, Vector(-3.5f, 0.0f, 0.5f)},
    };
    for (const SMoveCase& Case : Cases)
    {
        StartGame();
        m_Keys.ReleaseAll();
        m_Keys.Press(Case.m_Key);
        RunFrames(64);
        EXPECT_TRUE(NearVector(g_Player.m_Location, Case.m_Expected)) << "key " << Case.m_Key;
        EXPECT_FLOAT_EQ(g_Player.m_Orientation.z, 0.0f);
    }
}

// One second of Q turns the heading 2.5 radians to the left (towards -X), E as far to the right.
TEST_F(PlayerTest, OneSecondOfATurnKeyTurnsTwoAndAHalfRadians)
{
    const struct
    {
        unsigned m_Key;
        float    m_Yaw;
    } Cases[] = {{EVK_Q, 2.5f}, {EVK_Left, 2.5f}, {EVK_E, -2.5f}, {EVK_Right, -2.5f}};
    for (const auto& Case : Cases)
    {
        StartGame();
        m_Keys.ReleaseAll();
        m_Keys.Press(Case.m_Key);
        RunFrames(64);
        EXPECT_FLOAT_EQ(g_Player.m_Orientation.z, Case.m_Yaw) << "key " << Case.m_Key;
        EXPECT_TRUE(NearVector(g_Player.m_Location, Vector(0.0f, 0.0f, 0.5f)));
        EXPECT_LT(GetForwardFromAngles(g_Player.m_Orientation).x * Case.m_Yaw, 0.0f);   // left is towards -X
    }
}

// The yaw keeps growing past a full turn; nothing wraps it.
TEST_F(PlayerTest, YawIsNeverWrapped)
{
    m_Keys.Press(EVK_Q);
    RunFrames(64 * 4);
    EXPECT_FLOAT_EQ(g_Player.m_Orientation.z, 10.0f);
}

// Opposite keys held together cancel out.
TEST_F(PlayerTest, OppositeKeysCancel)
{
    m_Keys.Press(EVK_W);
    m_Keys.Press(EVK_S);
    m_Keys.Press(EVK_Q);
    m_Keys.Press(EVK_E);
    RunFrames(64);
    EXPECT_TRUE(NearVector(g_Player.m_Location, Vector(0.0f, 0.0f, 0.5f)));
    EXPECT_FLOAT_EQ(g_Player.m_Orientation.z, 0.0f);
}

// Movement uses the heading from before the frame's turn: the first frame of W and Q together
// moves straight along +Y.
TEST_F(PlayerTest, MovementUsesTheHeadingBeforeTheTurn)
{
    m_Keys.Press(EVK_W);
    m_Keys.Press(EVK_Q);
    RunFrames(1);
    EXPECT_FLOAT_EQ(g_Player.m_Location.x, 0.0f);
    EXPECT_FLOAT_EQ(g_Player.m_Location.y, 3.5f / 64.0f);
    RunFrames(1);
    EXPECT_LT(g_Player.m_Location.x, 0.0f);
}

// A held fire key fires once; every new press fires again; Space and Control in one frame fire
// one volley. Each volley plays "CockpitShot" at the listener.
TEST_F(PlayerTest, OneVolleyPerPress)
{
    HoldWave();
    m_Keys.Press(EVK_Space);
    RunFrames(30);
    EXPECT_EQ(LiveShots().size(), 1u);
    EXPECT_EQ(m_Audio.Count("CockpitShot"), 1);

    m_Keys.Release(EVK_Space);
    RunFrames(1);
    m_Keys.Press(EVK_Control);
    RunFrames(1);
    EXPECT_EQ(LiveShots().size(), 2u);

    m_Keys.Release(EVK_Control);
    RunFrames(1);
    m_Keys.Press(EVK_Space);
    m_Keys.Press(EVK_Control);
    RunFrames(1);
    EXPECT_EQ(LiveShots().size(), 3u);
    EXPECT_EQ(m_Audio.Count("CockpitShot"), 3);
    EXPECT_EQ(m_Audio.Count("PowerShot"), 0);
    for (const SPlayedSound& Sound : m_Audio.m_Played)
    {
        if (Sound.m_Name == "CockpitShot")
        {
            EXPECT_TRUE(NearVector(Sound.m_Location, Vector()));
        }
    }
}

// A shot leaves from the player along the heading, owned by the player, and flies in the frame it
// is fired.
TEST_F(PlayerTest, ShotLeavesAlongTheHeading)
{
    HoldWave();
    g_Player.m_Orientation.z = 1.0f;
    m_Keys.Press(EVK_Space);
    RunFrames(1);
    std::vector<SEntity*> Shots = LiveShots();
    ASSERT_EQ(Shots.size(), 1u);
    EXPECT_EQ(Shots[0]->m_Owner, &g_Player);
    EXPECT_FLOAT_EQ(Shots[0]->m_Orientation.z, 1.0f);
    EXPECT_FALSE(Shots[0]->m_Piercing);
    const Vector Expected = Vector(0.0f, 0.0f, 0.5f) + GetForwardFromAngles(Vector(0.0f, 0.0f, 1.0f)) * (8.0f / 64.0f);
    EXPECT_TRUE(NearVector(Shots[0]->m_Location, Expected));
}

// With spread a volley is three shots: ahead, then 25 degrees left, then 25 degrees right.
TEST_F(PlayerTest, SpreadVolleyIsThreeShots)
{
    HoldWave();
    g_HasSpread = true;
    m_Keys.Press(EVK_Space);
    RunFrames(1);
    std::vector<SEntity*> Shots = LiveShots();
    ASSERT_EQ(Shots.size(), 3u);
    EXPECT_FLOAT_EQ(Shots[0]->m_Orientation.z, 0.0f);
    EXPECT_FLOAT_EQ(Shots[1]->m_Orientation.z, kSpreadYaw);
    EXPECT_FLOAT_EQ(Shots[2]->m_Orientation.z, -kSpreadYaw);
    for (SEntity* Shot : Shots)
    {
        EXPECT_EQ(Shot->m_Owner, &g_Player);
        EXPECT_FALSE(Shot->m_Piercing);
    }
    EXPECT_EQ(m_Audio.Count("CockpitShot"), 1);
}

// With power the volley plays "PowerShot" and its shots pierce; with both, all three pierce.
TEST_F(PlayerTest, PowerVolleyPiercesAndSoundsDifferent)
{
    HoldWave();
    g_HasPower = true;
    g_HasSpread = true;
    m_Keys.Press(EVK_Space);
    RunFrames(1);
    std::vector<SEntity*> Shots = LiveShots();
    ASSERT_EQ(Shots.size(), 3u);
    for (SEntity* Shot : Shots)
        EXPECT_TRUE(Shot->m_Piercing);
    EXPECT_EQ(m_Audio.Count("PowerShot"), 1);
    EXPECT_EQ(m_Audio.Count("CockpitShot"), 0);
}

// The listener is set every live frame from the ear before the ear follows the player, so it
// trails the player by one frame: the first frame of a game still hears from where the ear was
// left. Its axes are the ear's, and the camera shows what the player sees.
TEST_F(PlayerTest, ListenerTrailsThePlayerByOneFrame)
{
    g_Ear.m_Location = Vector(7.0f, -7.0f, 0.5f);
    m_Keys.Press(EVK_W);
    RunFrames(2);
    ASSERT_EQ(m_Audio.m_Listeners.size(), 2u);
    EXPECT_TRUE(NearVector(m_Audio.m_Listeners[0].m_Location, Vector(7.0f, -7.0f, 0.5f)));
    EXPECT_TRUE(NearVector(m_Audio.m_Listeners[1].m_Location, Vector(0.0f, 3.5f / 64.0f, 0.5f)));
    EXPECT_TRUE(NearVector(m_Audio.m_Listeners[1].m_Forward, Vector(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(NearVector(m_Audio.m_Listeners[1].m_Right, Vector(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(NearVector(m_Audio.m_Listeners[1].m_Up, Vector(0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(NearVector(g_Camera.m_Location, Vector(0.0f, 7.0f / 64.0f, 0.5f)));
    EXPECT_TRUE(NearVector(g_Crack1.m_Location, g_Camera.m_Location));
    EXPECT_TRUE(NearVector(g_Crack2.m_Location, g_Camera.m_Location));
}

// Hits: the first shows the first crack and clears power and spread, the second shows the second
// crack, the third kills; each plays "Hit". The dead player's cockpit and cracks stay drawn and
// the heads-up display says so.
TEST_F(PlayerTest, ThreeHitsKill)
{
    HoldWave();
    SEntity& Shooter = PlaceShip(0, Vector(30.0f, 30.0f, 0.5f));
    const Vector Muzzle(0.0f, 3.0f, 0.5f);
    const Vector TowardsPlayer(0.0f, 0.0f, 3.1415927f);

    g_HasPower = true;
    g_HasSpread = true;
    SpawnShot(Muzzle, TowardsPlayer, &Shooter);
    RunFrames(40);
    EXPECT_FALSE(g_Crack1.m_Dead);
    EXPECT_TRUE(g_Crack2.m_Dead);
    EXPECT_FALSE(g_HasPower);
    EXPECT_FALSE(g_HasSpread);
    EXPECT_FALSE(g_Player.m_Dead);
    EXPECT_TRUE(LiveShots().empty());   // an enemy shot is used up by its hit

    SpawnShot(Muzzle, TowardsPlayer, &Shooter);
    RunFrames(40);
    EXPECT_FALSE(g_Crack2.m_Dead);
    EXPECT_FALSE(g_Player.m_Dead);
    EXPECT_EQ(ScreenText(23, 20, 35), "WASD/Arrow Keys: Move   Space: Fire");

    SpawnShot(Muzzle, TowardsPlayer, &Shooter);
    RunFrames(40);
    EXPECT_TRUE(g_Player.m_Dead);
    EXPECT_FALSE(g_Crack1.m_Dead);
    EXPECT_FALSE(g_Crack2.m_Dead);
    EXPECT_EQ(m_Audio.Count("Hit"), 3);
    EXPECT_EQ(ScreenText(33, 20, 14), "You have died!");
    EXPECT_EQ(CellColor(33, 20), kAttrHudAlert);
    EXPECT_EQ(ScreenText(36, 21, 7), "Wave: 1");
    EXPECT_EQ(ScreenText(20, 22, 39), "Press Esc to end or Enter to try again.");
    EXPECT_EQ(CellColor(20, 22), kAttrHudHelp);
    EXPECT_EQ(ScreenText(14, 18, 3), "OOO");   // the cockpit sill, still drawn
    EXPECT_EQ(CellColor(40, 18), kAttrCockpitSill);
}

// A dead player neither moves, turns nor fires, sets no listener, and the camera stays where the
// player died.
TEST_F(PlayerTest, DeadPlayerDoesNothing)
{
    HoldWave();
    m_Keys.Press(EVK_W);
    RunFrames(8);
    const Vector DiedAt = g_Player.m_Location;
    g_Player.m_Dead = true;
    m_Audio.Forget();

    m_Keys.Press(EVK_Q);
    m_Keys.Press(EVK_Space);
    RunFrames(16);
    EXPECT_TRUE(NearVector(g_Player.m_Location, DiedAt));
    EXPECT_FLOAT_EQ(g_Player.m_Orientation.z, 0.0f);
    EXPECT_TRUE(LiveShots().empty());
    EXPECT_TRUE(m_Audio.m_Played.empty());
    EXPECT_TRUE(m_Audio.m_Listeners.empty());
    EXPECT_TRUE(NearVector(g_Camera.m_Location, DiedAt));
}

// The heal power-up is touched when the squared distance is below the sum of the squared radii:
// at (1.3, 0, 0) (1.94 from the cockpit at height 0.5) it is, at (1.35, 0, 0) (2.0725) not.
TEST_F(PlayerTest, HealPickUpDistance)
{
    const struct
    {
        float m_X;
        bool  m_Taken;
    } Cases[] = {{1.3f, true}, {1.35f, false}, {-1.3f, true}, {0.0f, true}};
    for (const auto& Case : Cases)
    {
        StartGame();
        HoldWave();
        m_Audio.Forget();
        g_Crack1.m_Dead = false;
        g_PUpHeal.m_Dead = false;
        g_PUpHeal.m_Location = Vector(Case.m_X, 0.0f, 0.0f);
        RunFrames(1);
        EXPECT_EQ(g_PUpHeal.m_Dead, Case.m_Taken) << Case.m_X;
        EXPECT_EQ(g_Crack1.m_Dead, Case.m_Taken) << Case.m_X;
        EXPECT_EQ(m_Audio.Count("PUp"), Case.m_Taken ? 1 : 0) << Case.m_X;
    }
}

// Heal takes back the most recent crack; at full health it is left lying, even when driven through.
TEST_F(PlayerTest, HealTakesBackTheLatestCrack)
{
    HoldWave();
    g_PUpHeal.m_Dead = false;
    g_PUpHeal.m_Location = Vector(0.0f, 2.0f, 0.0f);
    m_Keys.Press(EVK_W);
    RunFrames(64);   // through the power-up and on, undamaged
    EXPECT_FALSE(g_PUpHeal.m_Dead);
    EXPECT_EQ(m_Audio.Count("PUp"), 0);

    m_Keys.ReleaseAll();
    g_Crack1.m_Dead = false;
    g_Crack2.m_Dead = false;
    g_PUpHeal.m_Location = g_Player.m_Location;
    RunFrames(1);
    EXPECT_TRUE(g_PUpHeal.m_Dead);
    EXPECT_FALSE(g_Crack1.m_Dead);
    EXPECT_TRUE(g_Crack2.m_Dead);
}

// Spread and power are taken only while inactive; a hit clears them, and the power-ups left lying
// can then be taken.
TEST_F(PlayerTest, ActivePowerUpsAreLeftLying)
{
    HoldWave();
    g_HasSpread = true;
    g_HasPower = true;
    g_PUpSpread.m_Dead = false;
    g_PUpSpread.m_Location = Vector(0.5f, 0.0f, 0.0f);
    g_PUpPower.m_Dead = false;
    g_PUpPower.m_Location = Vector(-0.5f, 0.0f, 0.0f);
    RunFrames(4);
    EXPECT_FALSE(g_PUpSpread.m_Dead);
    EXPECT_FALSE(g_PUpPower.m_Dead);

    HitEntity(g_Player);
    EXPECT_FALSE(g_HasSpread);
    EXPECT_FALSE(g_HasPower);
    RunFrames(1);
    EXPECT_TRUE(g_PUpSpread.m_Dead);
    EXPECT_TRUE(g_PUpPower.m_Dead);
    EXPECT_TRUE(g_HasSpread);
    EXPECT_TRUE(g_HasPower);
    EXPECT_EQ(m_Audio.Count("PUp"), 2);
    EXPECT_EQ(ScreenText(16, 21, 5), "POWER");
    EXPECT_EQ(CellColor(16, 21), kAttrHudAlert);
    EXPECT_EQ(CellColor(59, 21), kAttrHudAlert);
}

namespace
{

struct SRadarCase
{
    const char* m_What;
    float       m_PlayerYaw;
    Vector      m_Location;   // of a ship
    int         m_Column;     // -1: not drawn
    int         m_Row;
};

// Where a blip shows, and whether it shows at all, anywhere on the radar face.
int CountRadarBlips(char Character)
{
    int Found = 0;
    for (int Row = 1; Row <= 9; ++Row)
        for (int Column = 70; Column <= 78; ++Column)
            Found += CellChar(Column, Row) == Character ? 1 : 0;
    return Found;
}

}  // namespace

// Ahead is up and right is right, one cell per two units, turned with the player; blips off the
// face are left out.
TEST_F(PlayerTest, RadarPlacesShipsAroundThePlayer)
{
    const SRadarCase Cases[] = {
        {"6 ahead", 0.0f, Vector(0.0f, 6.0f, 0.5f), 74, 3},
        {"6 right", 0.0f, Vector(6.0f, 0.0f, 0.5f), 77, 5},
        {"6 left", 0.0f, Vector(-6.0f, 0.0f, 0.5f), 72, 5},
        {"6 behind", 0.0f, Vector(0.0f, -6.0f, 0.5f), 74, 8},
        {"12 ahead", 0.0f, Vector(0.0f, 12.0f, 0.5f), -1, -1},
        {"9.5 right", 0.0f, Vector(9.5f, 0.0f, 0.5f), -1, -1},
        {"6 ahead facing -X", 1.5707964f, Vector(-6.0f, 0.0f, 0.5f), 74, 3},
    };
    for (const SRadarCase& Case : Cases)
    {
        StartGame();
        HoldWave();
        g_Player.m_Orientation.z = Case.m_PlayerYaw;
        PlaceShip(0, Case.m_Location, Case.m_PlayerYaw);   // facing away: turns, never moves
        RunFrames(1);
        if (Case.m_Column < 0)
        {
            EXPECT_EQ(CountRadarBlips('X'), 0) << Case.m_What;
            continue;
        }
        EXPECT_EQ(CellChar(Case.m_Column, Case.m_Row), 'X') << Case.m_What;
        EXPECT_EQ(CellColor(Case.m_Column, Case.m_Row), kAttrBlipShip) << Case.m_What;
        EXPECT_EQ(CountRadarBlips('X'), 1) << Case.m_What;
    }
}

// The frame and the face, the player marker over a ship 2 units ahead, bosses, power-ups and shots
// each in their own character and colour.
TEST_F(PlayerTest, RadarFrameMarkerAndBlips)
{
    HoldWave();
    PlaceShip(0, Vector(0.0f, 2.0f, 0.5f));
    PlaceBoss(0, Vector(-4.0f, 4.0f, 0.5f), 3.1415927f / 2.0f);
    g_PUpHeal.m_Dead = false;
    g_PUpHeal.m_Location = Vector(4.0f, 4.0f, 0.0f);
    g_PUpPower.m_Dead = false;
    g_PUpPower.m_Location = Vector(4.0f, -4.0f, 0.0f);
    g_PUpSpread.m_Dead = false;
    g_PUpSpread.m_Location = Vector(-4.0f, -4.0f, 0.0f);
    SpawnShot(Vector(0.0f, 6.0f, 0.5f), Vector(0.0f, 0.0f, 0.0f), &g_Ships[1]);
    RunFrames(1);

    EXPECT_EQ(CellChar(69, 0), 'O');
    EXPECT_EQ(CellColor(79, 10), kAttrRadarFrame);
    EXPECT_EQ(CellChar(70, 1), ' ');
    EXPECT_EQ(CellColor(70, 1), kAttrBlank);
    EXPECT_EQ(CellChar(74, 5), 'O');
    EXPECT_EQ(CellColor(74, 5), kAttrRadarFrame);
    EXPECT_EQ(CountRadarBlips('X'), 1);   // the ship hides under the marker, the boss shows
    EXPECT_EQ(CellChar(73, 4), 'X');
    EXPECT_EQ(CellColor(73, 4), kAttrBlipBoss);
    EXPECT_EQ(CellChar(76, 4), '+');
    EXPECT_EQ(CellColor(76, 4), kAttrBlipHeal);
    EXPECT_EQ(CellChar(76, 7), '^');
    EXPECT_EQ(CellColor(76, 7), kAttrBlipPower);
    EXPECT_EQ(CellChar(73, 7), 'V');
    EXPECT_EQ(CellColor(73, 7), kAttrBlipSpread);
    EXPECT_EQ(CellChar(74, 3), '*');
    EXPECT_EQ(CellColor(74, 3), kAttrBlipShot);
}

// Positions far beyond the integer range land off the radar, not on it.
TEST_F(PlayerTest, RadarProjectionOfFarPositionsStaysOffTheFace)
{
    const Matrix ToRadar = GetRadarMatrix();
    const SRadarCell Far = ProjectToRadar(ToRadar, Vector(1.0e30f, -1.0e30f, 0.5f));
    EXPECT_GT(Far.m_Column, 78);
    EXPECT_GT(Far.m_Row, 9);
    const SRadarCell Near = ProjectToRadar(ToRadar, Vector(-2.9f, 2.9f, 0.5f));
    EXPECT_EQ(Near.m_Column, 74);   // the centre column spans -3 to 1
    EXPECT_EQ(Near.m_Row, 5);       // the centre row spans -1 to 3 ahead
}
