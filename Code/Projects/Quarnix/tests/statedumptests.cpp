// statedumptests -- the JSON state written at the end of a run: its fields, live slots only,
// shot owners, power-ups, and float round trips.
#include "gametestsupport.h"

#include "effects.h"
#include "memorystream.h"
#include "statedump.h"

#include <cstdlib>
#include <cstring>

namespace
{

class StateDumpTest : public GameTest
{
protected:
    // The state as text, with room to spare.
    static std::string Dump(unsigned Frame)
    {
        static char s_Buffer[64 * 1024];
        MemoryStream Stream(s_Buffer, sizeof(s_Buffer));
        EXPECT_TRUE(WriteState(Stream, Frame));
        return std::string(s_Buffer, unsigned(Stream.GetPos()));
    }

    static bool Contains(const std::string& Text, const char* pPart) { return Text.find(pPart) != std::string::npos; }
};

}  // namespace

// A fresh game: frame, wave, speed, the player, empty pools and no power-ups.
TEST_F(StateDumpTest, FreshGame)
{
    const std::string Text = Dump(0);
    EXPECT_EQ(Text,
              "{\n"
              "  \"frame\": 0,\n"
              "  \"waveNumber\": 1,\n"
              "  \"waveIndex\": 0,\n"
              "  \"speedScale\": 1,\n"
              "  \"hasPower\": false,\n"
              "  \"hasSpread\": false,\n"
              "  \"player\": {\"location\": [0, 0, 0.5], \"orientation\": [0, 0, 0], \"dead\": false, \"damage\": 0},\n"
              "  \"ships\": [],\n"
              "  \"bosses\": [],\n"
              "  \"shots\": [],\n"
              "  \"explosions\": [],\n"
              "  \"spawnEffects\": [],\n"
              "  \"powerUps\": {\n"
              "    \"heal\": null,\n"
              "    \"spread\": null,\n"
              "    \"power\": null\n"
              "  }\n"
              "}\n");
}

// Live slots only, with their slot numbers; shots name their owner by kind and slot.
TEST_F(StateDumpTest, LiveSlotsAndOwners)
{
    PlaceShip(3, Vector(1.0f, 2.0f, 0.5f), 0.25f).m_Timer = 0.75f;
    PlaceBoss(1, Vector(-1.0f, -2.0f, 0.5f));
    SpawnShot(Vector(0.0f, 1.0f, 0.5f), Vector(0.0f, 0.0f, 0.5f), &g_Ships[3]);
    SpawnShot(Vector(), Vector(), &g_Bosses[1]);
    g_HasPower = true;
    SpawnShot(Vector(), Vector(), &g_Player);
    g_PUpSpread.m_Dead = false;
    g_PUpSpread.m_Location = Vector(4.0f, 0.0f, 0.0f);
    g_Crack1.m_Dead = false;
    g_WaveNumber = 12;
    g_CurrentWave = &g_Waves[3];

    const std::string Text = Dump(42);
    EXPECT_TRUE(Contains(Text, "\"frame\": 42,"));
    EXPECT_TRUE(Contains(Text, "\"waveNumber\": 12,\n  \"waveIndex\": 3,"));
    EXPECT_TRUE(Contains(Text, "\"hasPower\": true,"));
    EXPECT_TRUE(Contains(Text, "\"damage\": 1}"));
    EXPECT_TRUE(Contains(Text, "\"ships\": [\n    {\"slot\": 3, \"location\": [1, 2, 0.5], \"orientation\": [0, 0, 0.25], \"timer\": 0.75}\n  ],"));
    EXPECT_TRUE(Contains(Text, "\"bosses\": [\n    {\"slot\": 1, "));
    EXPECT_TRUE(Contains(Text, "{\"slot\": 0, \"location\": [0, 1, 0.5], \"orientation\": [0, 0, 0.5], \"timer\": 1.5, \"owner\": \"ship 3\", \"piercing\": false},"));
    EXPECT_TRUE(Contains(Text, "\"owner\": \"boss 1\", \"piercing\": false},"));
    EXPECT_TRUE(Contains(Text, "{\"slot\": 2, \"location\": [0, 0, 0], \"orientation\": [0, 0, 0], \"timer\": 1.5, \"owner\": \"player\", \"piercing\": true}\n  ],"));
    EXPECT_TRUE(Contains(Text, "\"spread\": [4, 0, 0],"));
}

// Floats carry nine significant digits and read back to the same float; values that are not
// finite become null, so the document stays valid JSON.
TEST_F(StateDumpTest, FloatsReadBackExactly)
{
    g_SpeedScale = 1.1f;
    g_Player.m_Location = Vector(0.1f, -1.0e-7f, 123456.789f);
    const std::string Text = Dump(1);
    EXPECT_TRUE(Contains(Text, "\"speedScale\": 1.10000002,"));
    const size_t Start = Text.find("\"location\": [") + std::strlen("\"location\": [");
    char* pEnd = nullptr;
    const float X = std::strtof(Text.c_str() + Start, &pEnd);
    const float Y = std::strtof(pEnd + 1, &pEnd);
    const float Z = std::strtof(pEnd + 1, &pEnd);
    EXPECT_EQ(X, 0.1f);
    EXPECT_EQ(Y, -1.0e-7f);
    EXPECT_EQ(Z, 123456.789f);

    g_SpeedScale = INFINITY;
    g_Player.m_Orientation.z = NAN;
    const std::string Odd = Dump(1);
    EXPECT_TRUE(Contains(Odd, "\"speedScale\": null,"));
    EXPECT_TRUE(Contains(Odd, "\"orientation\": [0, 0, null]"));
}

// A dead player keeps both cracks: damage 2.
TEST_F(StateDumpTest, DeadPlayer)
{
    for (int i = 0; i < 3; ++i)
        HitEntity(g_Player);
    EXPECT_TRUE(Contains(Dump(5), "\"dead\": true, \"damage\": 2}"));
}

// A stream that runs out of room makes the write fail.
TEST_F(StateDumpTest, FailedWriteIsReported)
{
    char Small[64];
    MemoryStream Stream(Small, sizeof(Small));
    EXPECT_FALSE(WriteState(Stream, 0));
}
