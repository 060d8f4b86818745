// contenttests -- what InitContent builds: the registry, the meshes, the entities, the wave table
// and the sound definitions.
#include "worldtestsupport.h"

#include "configmanager.h"
#include "hashedstring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Compares the world that content setup builds with tables of expected values written out by hand.
// SetUp rebuilds the content before each test, and the tests then read the global entities,
// meshes, waves and sound settings directly. Trees and horizon heights come from the random
// generator, so they are checked by range and by replaying the draws from the seed, while the
// fixed values are compared exactly. A deliberate change to the content has to be made in the
// matching table here as well.
class ContentTest : public ::testing::Test
{
protected:
    void SetUp() override { RebuildContent(); }
};

// The registry in iteration order, as (layer, entity) pairs.
struct SRegistered
{
    // The registry's key; entities are expected in ascending order of it.
    unsigned int m_Layer;
    // Points at a global entity or a pool slot and owns nothing.
    SEntity*     m_Entity;
};

// Copies the registry into a vector, so a test can compare it entry by entry by index. The order
// within one layer is kept as the iterator gives it, which is what shows the order of
// registration.
std::vector<SRegistered> RegistryInOrder()
{
    std::vector<SRegistered> Registered;
    for (Multimap<unsigned int, SEntity*>::Iterator EntityIter = g_Entities.Begin(); EntityIter != g_Entities.End(); ++EntityIter)
        Registered.push_back(SRegistered{EntityIter.GetKey(), *EntityIter});
    return Registered;
}

// Exact comparison without a tolerance, meant for values that are copied or written as the same
// literals. Computed positions, such as the horizon's corners, need EXPECT_NEAR instead. A NaN
// component makes the result false.
bool SameVector(const Vector& A, const Vector& B)
{
    return A.x == B.x && A.y == B.y && A.z == B.z;
}

}  // namespace

// 77 entities, horizon first, then trees, effects, power-ups, enemies, shots, and the cockpit
// with its cracks last; every slot of every pool at its own address.
TEST_F(ContentTest, RegistersEveryEntityInLayerAndRegistrationOrder)
{
    std::vector<SRegistered> Expected;
    // Appends the address of each slot, from slot 0 upwards, so the test fails if a pool is
    // registered in another order or its slots have moved since.
    auto AddPool = [&](unsigned int Layer, Array<SEntity>& Pool, unsigned int Count) {
        for (unsigned int i = 0; i < Count; ++i)
            Expected.push_back(SRegistered{Layer, &Pool[i]});
    };
    // The counts add up to the total checked below: 1 horizon, 20 trees, 17 effects, 3 power-ups,
    // 13 enemies, 20 shots and 3 for the cockpit and its cracks make 77.
    Expected.push_back(SRegistered{0, &g_Horizon});
    AddPool(1, g_Trees, 20);
    AddPool(2, g_Explosions, 5);
    AddPool(2, g_SpawnEffects, 12);
    Expected.push_back(SRegistered{3, &g_PUpHeal});
    Expected.push_back(SRegistered{3, &g_PUpSpread});
    Expected.push_back(SRegistered{3, &g_PUpPower});
    AddPool(4, g_Ships, 10);
    AddPool(4, g_Bosses, 3);
    AddPool(5, g_Shots, 20);
    Expected.push_back(SRegistered{6, &g_Player});
    Expected.push_back(SRegistered{6, &g_Crack1});
    Expected.push_back(SRegistered{6, &g_Crack2});

    const std::vector<SRegistered> Registered = RegistryInOrder();
    // Both sizes are asserted, not just expected, because the loop indexes the two vectors
    // together and must not start when one is shorter.
    ASSERT_EQ(Registered.size(), 77u);
    ASSERT_EQ(Expected.size(), 77u);
    for (size_t i = 0; i < Registered.size(); ++i)
    {
        EXPECT_EQ(Registered[i].m_Layer, Expected[i].m_Layer) << "entry " << i;
        // Compares addresses, so an entity with equal contents in another slot does not pass.
        EXPECT_EQ(Registered[i].m_Entity, Expected[i].m_Entity) << "entry " << i;
        EXPECT_NE(Registered[i].m_Entity->m_Type, SEntity::EET_None) << "entry " << i;
        EXPECT_NE(Registered[i].m_Entity->m_Mesh, nullptr) << "entry " << i;
    }
}

// Every pool and single entity as the creation table gives it.
TEST_F(ContentTest, CreatesEachKindWithItsMeshRadiusAndState)
{
    struct SCase
    {
        const char*          m_Name;
        Array<SEntity>*      m_Pool;       // null for a single entity
        // Exactly one of m_Pool and m_Single is set in each row; a single entity has a count of 1,
        // so the same loop serves both.
        SEntity*             m_Single;
        unsigned int         m_Count;
        SMesh*               m_Mesh;
        SEntity::EEntityType m_Type;
        float                m_Radius;
        // The state right after setup: the scenery and the player are live, while everything that
        // appears during play, the cracks included, waits dead.
        bool                 m_Dead;
    };
    const SCase Cases[] = {
        {"horizon", nullptr, &g_Horizon, 1, &g_HorizonMesh, SEntity::EET_Horizon, 0.0f, false},
        {"trees", &g_Trees, nullptr, 20, &g_TreeMesh, SEntity::EET_Tree, 0.0f, false},
        {"ships", &g_Ships, nullptr, 10, &g_ShipMesh, SEntity::EET_Ship, 1.0f, true},
        {"bosses", &g_Bosses, nullptr, 3, &g_BossMesh, SEntity::EET_Boss, 1.5f, true},
        {"shots", &g_Shots, nullptr, 20, &g_ShotMesh, SEntity::EET_Shot, 0.2f, true},
        {"explosions", &g_Explosions, nullptr, 5, &g_ExplosionMesh, SEntity::EET_Explosion, 0.0f, true},
        {"spawn effects", &g_SpawnEffects, nullptr, 12, &g_SpawnEffectMesh, SEntity::EET_SpawnEffect, 0.0f, true},
        {"player", nullptr, &g_Player, 1, &g_CockpitMesh, SEntity::EET_Player, 1.0f, false},
        {"crack 1", nullptr, &g_Crack1, 1, &g_Crack1Mesh, SEntity::EET_Crack, 0.0f, true},
        {"crack 2", nullptr, &g_Crack2, 1, &g_Crack2Mesh, SEntity::EET_Crack, 0.0f, true},
        {"heal", nullptr, &g_PUpHeal, 1, &g_PUpHealMesh, SEntity::EET_PUpHeal, 1.0f, true},
        {"spread", nullptr, &g_PUpSpread, 1, &g_PUpSpreadMesh, SEntity::EET_PUpSpread, 1.0f, true},
        {"power", nullptr, &g_PUpPower, 1, &g_PUpPowerMesh, SEntity::EET_PUpPower, 1.0f, true},
    };
    for (const SCase& Case : Cases)
    {
        if (Case.m_Pool)
        {
            EXPECT_EQ(Case.m_Pool->Size(), Case.m_Count) << Case.m_Name;
        }
        for (unsigned int i = 0; i < Case.m_Count; ++i)
        {
            // Binds to the slot or the single entity itself, without a copy.
            const SEntity& Entity = Case.m_Pool ? (*Case.m_Pool)[i] : *Case.m_Single;
            EXPECT_EQ(Entity.m_Mesh, Case.m_Mesh) << Case.m_Name;
            EXPECT_EQ(Entity.m_Type, Case.m_Type) << Case.m_Name;
            EXPECT_EQ(Entity.m_Radius, Case.m_Radius) << Case.m_Name;
            EXPECT_EQ(Entity.m_Dead, Case.m_Dead) << Case.m_Name;
            EXPECT_TRUE(SameVector(Entity.m_Orientation, Vector(0, 0, 0))) << Case.m_Name;
            EXPECT_EQ(Entity.m_Owner, nullptr) << Case.m_Name;
            EXPECT_EQ(Entity.m_Timer, 0.0f) << Case.m_Name;
            // Only explosions carry particles, 14 in each slot, with one velocity per location.
            // Every other kind must have both arrays empty.
            const unsigned int Particles = Case.m_Type == SEntity::EET_Explosion ? 14u : 0u;
            EXPECT_EQ(Entity.m_ParticleLocations.Size(), Particles) << Case.m_Name;
            EXPECT_EQ(Entity.m_ParticleVelocities.Size(), Particles) << Case.m_Name;
            // Tree positions are random, so they are left to the tests of range and seed further
            // down. The player alone starts above the ground, at a height of 0.5.
            if (Case.m_Type != SEntity::EET_Tree)
            {
                const Vector Location = Case.m_Type == SEntity::EET_Player ? Vector(0, 0, 0.5f) : Vector(0, 0, 0);
                EXPECT_TRUE(SameVector(Entity.m_Location, Location)) << Case.m_Name;
            }
        }
    }
}

// Line counts per mesh, and two vertices and one colour per line.
TEST_F(ContentTest, MeshesHaveTheirLineCounts)
{
    struct SCase
    {
        const char* m_Name;
        SMesh*      m_Mesh;
        unsigned    m_Lines;
    };
    const SCase Cases[] = {
        {"ship", &g_ShipMesh, 8},         {"boss", &g_BossMesh, 12},        {"cockpit", &g_CockpitMesh, 5},
        {"tree", &g_TreeMesh, 4},         {"shot", &g_ShotMesh, 3},         {"horizon", &g_HorizonMesh, 32},
        {"explosion", &g_ExplosionMesh, 8}, {"spawn effect", &g_SpawnEffectMesh, 8}, {"crack 1", &g_Crack1Mesh, 4},
        {"crack 2", &g_Crack2Mesh, 4},    {"heal", &g_PUpHealMesh, 8},      {"spread", &g_PUpSpreadMesh, 9},
        {"power", &g_PUpPowerMesh, 9},
    };
    for (const SCase& Case : Cases)
    {
        EXPECT_EQ(Case.m_Mesh->m_Chars.Size(), Case.m_Lines) << Case.m_Name;
        EXPECT_EQ(Case.m_Mesh->m_Colors.Size(), Case.m_Lines) << Case.m_Name;
        // Line i runs from vertex 2i to vertex 2i + 1, so the ship's 8 lines need 16 vertices. No
        // vertex is shared, even where two lines meet.
        EXPECT_EQ(Case.m_Mesh->m_Vertices.Size(), 2 * Case.m_Lines) << Case.m_Name;
    }
}

// The cockpit frame line by line: ends, character and the sill's dark green against the struts.
TEST_F(ContentTest, CockpitMeshIsTheSillAndFourStruts)
{
    const Vector Ends[5][2] = {
        {{0.1f, 0.1f, -0.02f}, {-0.1f, 0.1f, -0.02f}}, {{0.1f, 0.1f, -0.02f}, {1, 0.1f, 1}},   {{0.1f, 0.1f, -0.02f}, {1, 0.1f, -1}},
        {{-0.1f, 0.1f, -0.02f}, {-1, 0.1f, 1}},        {{-0.1f, 0.1f, -0.02f}, {-1, 0.1f, -1}},
    };
    // Same order as the lines above, so the first entry is the sill and the other four are the
    // struts.
    const unsigned char Colors[5] = {2, 42, 42, 42, 42};
    for (unsigned i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(SameVector(g_CockpitMesh.m_Vertices[2 * i], Ends[i][0])) << "line " << i;
        EXPECT_TRUE(SameVector(g_CockpitMesh.m_Vertices[2 * i + 1], Ends[i][1])) << "line " << i;
        EXPECT_EQ(g_CockpitMesh.m_Chars[i], 'O');
        EXPECT_EQ(g_CockpitMesh.m_Colors[i], Colors[i]);
    }
}

// Characters and colours of each mesh's lines, first line to last.
TEST_F(ContentTest, MeshesDrawWithTheirCharactersAndColours)
{
    struct SCase
    {
        const char*   m_Name;
        SMesh*        m_Mesh;
        const char*   m_Chars;
        // Sized for the boss, the longest mesh in the table with 12 lines. Shorter rows are filled
        // up with zeros that are not compared, since the loop stops at the mesh's own line count.
        unsigned char m_Colors[12];
    };
    // Each string holds one character per line of the mesh. The eight backslashes of crack 2 are
    // four characters once the escapes are read, matching its 4 lines.
    const SCase Cases[] = {
        {"ship", &g_ShipMesh, "XXXXXXXX", {12, 12, 12, 12, 12, 12, 12, 12}},
        {"boss", &g_BossMesh, "XXXXXXXXXXXX", {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14}},
        {"tree", &g_TreeMesh, "|WWW", {4, 2, 2, 2}},
        {"shot", &g_ShotMesh, "***", {142, 142, 142}},
        {"explosion", &g_ExplosionMesh, "^^^^^^^^", {236, 236, 236, 236, 236, 236, 236, 236}},
        {"spawn effect", &g_SpawnEffectMesh, "%%%%%%%%", {159, 159, 159, 159, 159, 159, 159, 159}},
        {"crack 1", &g_Crack1Mesh, "////", {11, 11, 11, 11}},
        {"crack 2", &g_Crack2Mesh, "\\\\\\\\", {11, 11, 11, 11}},
        {"heal", &g_PUpHealMesh, "++++++++", {13, 13, 13, 13, 13, 13, 15, 15}},
        {"spread", &g_PUpSpreadMesh, "VVVVVVVVV", {9, 9, 9, 9, 9, 9, 15, 15, 15}},
        {"power", &g_PUpPowerMesh, "^^^^^^^^^", {10, 10, 10, 10, 10, 10, 15, 15, 15}},
    };
    for (const SCase& Case : Cases)
        for (unsigned i = 0; i < Case.m_Mesh->m_Chars.Size(); ++i)
        {
            EXPECT_EQ(Case.m_Mesh->m_Chars[i], (unsigned char)Case.m_Chars[i]) << Case.m_Name << " line " << i;
            EXPECT_EQ(Case.m_Mesh->m_Colors[i], Case.m_Colors[i]) << Case.m_Name << " line " << i;
        }
}

// The open polylines of the explosion and the spawn effect: each line starts where the last ended.
TEST_F(ContentTest, EffectMeshesAreOpenPolylines)
{
    for (SMesh* pMesh : {&g_ExplosionMesh, &g_SpawnEffectMesh})
    {
        // With 8 lines there are 16 vertices, so index 0 is where the polyline starts and index 15
        // where it ends. The two lie on opposite sides, at x 1.5 and -1.5, which is what leaves it
        // open.
        EXPECT_TRUE(SameVector(pMesh->m_Vertices[0], Vector(1.5f, 0, 0)));
        EXPECT_TRUE(SameVector(pMesh->m_Vertices[15], Vector(-1.5f, 0, 0)));
        for (unsigned i = 1; i < 8; ++i)
            EXPECT_TRUE(SameVector(pMesh->m_Vertices[2 * i], pMesh->m_Vertices[2 * i - 1])) << "line " << i;
    }
    EXPECT_TRUE(SameVector(g_ExplosionMesh.m_Vertices[8], Vector(0, 0, 1.5f)));
    EXPECT_TRUE(SameVector(g_SpawnEffectMesh.m_Vertices[8], Vector(0, 0, 1.1f)));
}

// The horizon is a closed ring of 32 corners 20 units out, pi/16 apart from straight ahead towards
// -x, each 1 to 8 high.
TEST_F(ContentTest, HorizonIsAClosedJaggedRing)
{
    const Array<Vector>& Vertices = g_HorizonMesh.m_Vertices;
    // Corner 0 lies at angle 0, straight ahead along +y, so its x and y can be compared exactly.
    EXPECT_EQ(Vertices[0].x, 0.0f);
    EXPECT_EQ(Vertices[0].y, 20.0f);
    EXPECT_TRUE(SameVector(Vertices[63], Vertices[0]));
    for (unsigned i = 0; i < 32; ++i)
    {
        // Even vertices are line starts, so corner i is the start of line i.
        const Vector& Corner = Vertices[2 * i];
        EXPECT_GE(Corner.z, 1.0f) << "corner " << i;
        EXPECT_LE(Corner.z, 8.0f) << "corner " << i;
        // The step is pi/16 in radians. Corner 8 is therefore a quarter turn on, at about x -20
        // and y 0, and corner 16 lies behind at y -20.
        const double Yaw = i * 0.19634954084936207;
        // The expected value is computed in double while the mesh stores floats, hence the small
        // tolerance.
        EXPECT_NEAR(Corner.x, -20.0 * std::sin(Yaw), 1e-4) << "corner " << i;
        EXPECT_NEAR(Corner.y, 20.0 * std::cos(Yaw), 1e-4) << "corner " << i;
        // Corner 0 has no line before it: i is unsigned, so 2 * i - 1 would wrap round to a huge
        // index. Its joint is the closing one checked before the loop.
        if (i > 0)
        {
            EXPECT_TRUE(SameVector(Vertices[2 * i], Vertices[2 * i - 1])) << "corner " << i;
        }
        EXPECT_EQ(g_HorizonMesh.m_Chars[i], '.');
        EXPECT_EQ(g_HorizonMesh.m_Colors[i], 7);
    }
}

// Trees stand on the ground within 14 units of the origin along x and y.
TEST_F(ContentTest, TreesStandOnTheGroundNearTheOrigin)
{
    for (unsigned i = 0; i < 20; ++i)
    {
        const Vector& Location = g_Trees[i].m_Location;
        // Exact, because the height is drawn from the range 0 to 0.
        EXPECT_EQ(Location.z, 0.0f);
        EXPECT_GE(Location.x, -14.0f);
        EXPECT_LE(Location.x, 14.0f);
        EXPECT_GE(Location.y, -14.0f);
        EXPECT_LE(Location.y, 14.0f);
    }
}

// The same seed gives the same world: horizon heights and tree positions are drawn in a fixed order.
TEST_F(ContentTest, SameSeedBuildsTheSameWorld)
{
    // Copies, not references: the rebuild below writes to these same globals, and a reference
    // would compare the new world with itself.
    const Vector FirstTree = g_Trees[0].m_Location;
    const Vector LastTree = g_Trees[19].m_Location;
    const float FirstHeight = g_HorizonMesh.m_Vertices[0].z;
    // The second build in this test, SetUp having made the first. It must start from the same seed
    // for the comparisons to hold.
    RebuildContent();
    EXPECT_TRUE(SameVector(g_Trees[0].m_Location, FirstTree));
    EXPECT_TRUE(SameVector(g_Trees[19].m_Location, LastTree));
    EXPECT_EQ(g_HorizonMesh.m_Vertices[0].z, FirstHeight);

    // The horizon takes the first 32 draws, the trees the next 60, z then y then x.
    SeedRandom(kWorldTestSeed);
    // This is draw 1, the height of corner 0. The loop after it discards the other 31 heights, so
    // the next draw belongs to the first tree.
    EXPECT_EQ(RandomFloat(1.0f, 8.0f), FirstHeight);
    for (int i = 0; i < 31; ++i)
        RandomFloat(1.0f, 8.0f);
    // Three separate statements fix the order of the draws; as arguments of one Vector constructor
    // call they could be evaluated in any order. The height is drawn too, although its range is a
    // single value, to follow the same sequence as the content. At three draws a tree, 20 trees
    // make the 60.
    const float z = RandomFloat(0.0f, 0.0f);
    const float y = RandomFloat(-14.0f, 14.0f);
    const float x = RandomFloat(-14.0f, 14.0f);
    EXPECT_TRUE(SameVector(FirstTree, Vector(x, y, z)));
}

// Nine waves; the sequence runs 0 to 8 and loops back to 1.
TEST_F(ContentTest, WaveTableHasNineWavesLoopingToTheSecond)
{
    struct SCase
    {
        bool                 m_ShipsFire;
        unsigned int         m_NumSpawns;
        bool                 m_IsBossWave;
        SEntity::EEntityType m_PUpType;
        unsigned int         m_Next;
    };
    // No row names wave 0 as its successor, so the only wave whose ships hold their fire is played
    // once and the loop runs from 1 to 8. The boss waves, 4 and 8, are the ones that bring a heal.
    const SCase Cases[] = {
        {false, 2, false, SEntity::EET_None, 1},    {true, 2, false, SEntity::EET_None, 2},
        {true, 4, false, SEntity::EET_PUpPower, 3}, {true, 4, false, SEntity::EET_None, 4},
        {true, 1, true, SEntity::EET_PUpHeal, 5},   {true, 4, false, SEntity::EET_None, 6},
        {true, 6, false, SEntity::EET_PUpSpread, 7}, {true, 4, false, SEntity::EET_None, 8},
        {true, 3, true, SEntity::EET_PUpHeal, 1},
    };
    // Stops the test on a wrong size, so the loop cannot index past the end of the table.
    ASSERT_EQ(g_Waves.Size(), 9u);
    for (unsigned i = 0; i < 9; ++i)
    {
        EXPECT_EQ(g_Waves[i].m_ShipsFire, Cases[i].m_ShipsFire) << "wave " << i;
        EXPECT_EQ(g_Waves[i].m_NumSpawns, Cases[i].m_NumSpawns) << "wave " << i;
        EXPECT_EQ(g_Waves[i].m_IsBossWave, Cases[i].m_IsBossWave) << "wave " << i;
        EXPECT_EQ(g_Waves[i].m_PUpType, Cases[i].m_PUpType) << "wave " << i;
        EXPECT_EQ(g_Waves[i].m_NextWaveIndex, Cases[i].m_Next) << "wave " << i;
        // The spawn count and timer are running state that StartCurrentWave sets, so both are
        // still zero in a freshly built table.
        EXPECT_EQ(g_Waves[i].m_NumSpawned, 0u) << "wave " << i;
        EXPECT_EQ(g_Waves[i].m_SpawnTimer, 0.0f) << "wave " << i;
    }
}

// Each sound is a context with its file, flags and, for positional ones, a falloff distance.
TEST_F(ContentTest, SoundDefinitionsAreInTheConfiguration)
{
    struct SCase
    {
        const SimpleString* m_Name;
        // Serves twice: as the text the global name must hold and as the context under which the
        // settings are looked up.
        const char*         m_Text;
        const char*         m_Source;
        bool                m_3DSound;
        float               m_Falloff;   // -1: not set
    };
    // ShipShot and CockpitShot share one sound file and differ in being positional. The positional
    // rows are the ones with a falloff distance.
    const SCase Cases[] = {
        {&g_BossSound, "Boss", "boss.wav", true, 5.0f},
        {&g_ExplosionSound, "Explosion", "explosion.wav", true, 3.0f},
        {&g_HitSound, "Hit", "hit.wav", false, -1.0f},
        {&g_PowerShotSound, "PowerShot", "powershot.wav", false, -1.0f},
        {&g_PUpSound, "PUp", "pup.wav", false, -1.0f},
        {&g_ShipSound, "Ship", "ship.wav", true, 2.0f},
        {&g_ShipShotSound, "ShipShot", "shot.wav", true, 2.0f},
        {&g_CockpitShotSound, "CockpitShot", "shot.wav", false, -1.0f},
        {&g_SpawnSound, "Spawn", "spawn.wav", true, 1.0f},
        {&g_WaveSound, "Wave", "wave.wav", false, -1.0f},
    };
    const ConfigManager* pConfig = ConfigManager::GetInstance();
    for (const SCase& Case : Cases)
    {
        EXPECT_STREQ(Case.m_Name->CStr(), Case.m_Text);
        const HashedString Context(Case.m_Text);
        EXPECT_STREQ(pConfig->GetString("Source", "none", Context), Case.m_Source) << Case.m_Text;
        // The default passed in is the opposite of the expected value, so a missing setting fails
        // instead of passing by chance. The two checks below do the same with a default of true.
        EXPECT_EQ(pConfig->GetBool("3DSound", !Case.m_3DSound, Context), Case.m_3DSound) << Case.m_Text;
        EXPECT_EQ(pConfig->GetBool("Stream", true, Context), false) << Case.m_Text;
        EXPECT_EQ(pConfig->GetBool("Looping", true, Context), false) << Case.m_Text;
        EXPECT_EQ(pConfig->GetFloat("FalloffDistance", -1.0f, Context), Case.m_Falloff) << Case.m_Text;
        // A null default coming back shows that no category is set for the sound.
        EXPECT_EQ(pConfig->GetString("Category", nullptr, Context), nullptr) << Case.m_Text;
        if (Case.m_Falloff < 0.0f)
        {
            // The falloff check above also passes when the setting is missing, as its default is
            // the same -1. Looking up the variable itself proves that it was never set.
            EXPECT_EQ(pConfig->FindVar("FalloffDistance", Context), nullptr) << Case.m_Text;
        }
    }
}

// A second InitContent leaves the built content alone: the pools keep their slots, so the
// registry's pointers stay valid.
TEST_F(ContentTest, SecondInitContentChangesNothing)
{
    // The address is remembered, not the contents: a pool built anew could hold equal ships
    // somewhere else and leave the registry pointing at the old slots.
    SEntity* FirstShip = &g_Ships[0];
    const Vector FirstTree = g_Trees[0].m_Location;
    // SetUp has already built the content, so this is the repeated call.
    InitContent();
    // Registering everything again would double the entries to 154.
    EXPECT_EQ(g_Entities.Size(), 77u);
    EXPECT_EQ(g_Ships.Size(), 10u);
    EXPECT_EQ(&g_Ships[0], FirstShip);
    EXPECT_TRUE(SameVector(g_Trees[0].m_Location, FirstTree));
    EXPECT_EQ(g_Waves.Size(), 9u);
    // Likewise, a horizon built twice would have 64 lines instead of 32.
    EXPECT_EQ(g_HorizonMesh.m_Chars.Size(), 32u);
}
