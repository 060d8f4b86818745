// contenttests -- what InitContent builds: the registry, the meshes, the entities, the wave table
// and the sound definitions.
#include "worldtestsupport.h"

#include "configmanager.h"
#include "hashedstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

// Fixture for the tests below. Each test starts from content built anew, so a test that rebuilds
// or reseeds leaves nothing behind that the next one depends on.
class ContentTest : public ::testing::Test
{
protected:
    // The same-seed test compares its own draws with what this call built, so RebuildContent has
    // to seed the generator with kWorldTestSeed before it builds.
    void SetUp() override { RebuildContent(); }
};

// The registry in iteration order, as (layer, entity) pairs.
struct SRegistered
{
    // The multimap key under which the entity is registered; lower layers come first in the
    // iteration.
    unsigned int m_Layer;
    // Points at the registered global or pool slot itself, so comparing pointers tells two
    // otherwise equal slots of a pool apart.
    SEntity*     m_Entity;
};

// Flattens the multimap into a vector so that a test can compare it by index. Iteration goes by
// ascending key, and the order among entries of one layer is kept as the iterator gives it,
// because that order is checked too.
std::vector<SRegistered> RegistryInOrder()
{
    std::vector<SRegistered> Registered;
    for (Multimap<unsigned int, SEntity*>::Iterator EntityIter = g_Entities.Begin(); EntityIter != g_Entities.End(); ++EntityIter)
        Registered.push_back(SRegistered{EntityIter.GetKey(), *EntityIter});
    return Registered;
}

// Exact comparison without a tolerance. It suits values that are stored or copied unchanged, or
// drawn again from the same seed; the horizon corners, which come from sine and cosine, are
// checked with EXPECT_NEAR instead.
bool SameVector(const Vector& A, const Vector& B)
{
    return A.x == B.x && A.y == B.y && A.z == B.z;
}

}  // namespace

// 77 entities, horizon first, then trees, effects, power-ups, enemies, shots, and the cockpit
// with its cracks last; every slot of every pool at its own address.
TEST_F(ContentTest, RegistersEveryEntityInLayerAndRegistrationOrder)
{
    // Written out by hand rather than derived from the registry, in the order the entities must be
    // registered. The layers add up to 1 + 20 + 17 + 3 + 13 + 20 + 3 = 77.
    std::vector<SRegistered> Expected;
    // Appends the addresses of the first Count slots of a pool. These addresses hold only while
    // the pool does not grow, which nothing in this test causes.
    auto AddPool = [&](unsigned int Layer, Array<SEntity>& Pool, unsigned int Count) {
        for (unsigned int i = 0; i < Count; ++i)
            Expected.push_back(SRegistered{Layer, &Pool[i]});
    };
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
    // Both sizes are asserted, not just expected, because the loop below uses one index for both
    // vectors and a shorter one would be read past its end.
    ASSERT_EQ(Registered.size(), 77u);
    ASSERT_EQ(Expected.size(), 77u);
    for (size_t i = 0; i < Registered.size(); ++i)
    {
        EXPECT_EQ(Registered[i].m_Layer, Expected[i].m_Layer) << "entry " << i;
        EXPECT_EQ(Registered[i].m_Entity, Expected[i].m_Entity) << "entry " << i;
        EXPECT_NE(Registered[i].m_Entity->m_Type, SEntity::EET_None) << "entry " << i;
        EXPECT_NE(Registered[i].m_Entity->m_Mesh, nullptr) << "entry " << i;
    }
}

// Every pool and single entity as the creation table gives it.
TEST_F(ContentTest, CreatesEachKindWithItsMeshRadiusAndState)
{
    // One row per kind. Exactly one of m_Pool and m_Single is set, and a row with m_Single has a
    // count of 1, so the loop over the slots serves both forms.
    struct SCase
    {
        const char*          m_Name;
        Array<SEntity>*      m_Pool;       // null for a single entity
        SEntity*             m_Single;
        unsigned int         m_Count;
        SMesh*               m_Mesh;
        SEntity::EEntityType m_Type;
        float                m_Radius;
        // Pooled ships, bosses, shots and effects start dead, as do the cracks and power-ups; the
        // horizon, the trees and the player are live from the start.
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
            // Checked apart from the slots, since the loop below visits m_Count slots and would
            // not notice a pool that is larger than that.
            EXPECT_EQ(Case.m_Pool->Size(), Case.m_Count) << Case.m_Name;
        }
        for (unsigned int i = 0; i < Case.m_Count; ++i)
        {
            const SEntity& Entity = Case.m_Pool ? (*Case.m_Pool)[i] : *Case.m_Single;
            EXPECT_EQ(Entity.m_Mesh, Case.m_Mesh) << Case.m_Name;
            EXPECT_EQ(Entity.m_Type, Case.m_Type) << Case.m_Name;
            EXPECT_EQ(Entity.m_Radius, Case.m_Radius) << Case.m_Name;
            EXPECT_EQ(Entity.m_Dead, Case.m_Dead) << Case.m_Name;
            EXPECT_TRUE(SameVector(Entity.m_Orientation, Vector(0, 0, 0))) << Case.m_Name;
            EXPECT_EQ(Entity.m_Owner, nullptr) << Case.m_Name;
            EXPECT_EQ(Entity.m_Timer, 0.0f) << Case.m_Name;
            // Only explosions carry particles, 14 locations with 14 velocities to match; for every
            // other kind both arrays must be empty.
            const unsigned int Particles = Case.m_Type == SEntity::EET_Explosion ? 14u : 0u;
            EXPECT_EQ(Entity.m_ParticleLocations.Size(), Particles) << Case.m_Name;
            EXPECT_EQ(Entity.m_ParticleVelocities.Size(), Particles) << Case.m_Name;
            // Trees are left out because their places are random;
            // TreesStandOnTheGroundNearTheOrigin checks their range. Everything else starts at the
            // origin, except the player, whose eye is 0.5 above the ground.
            if (Case.m_Type != SEntity::EET_Tree)
            {
                const Vector Location = Case.m_Type == SEntity::EET_Player ? Vector(0, 0, 0.5f) : Vector(0, 0, 0);
                EXPECT_TRUE(SameVector(Entity.m_Location, Location)) << Case.m_Name;
            }
        }
    }
}

// Every mesh, drawn in front of the cockpit, writes only cells between the projected ends of its
// lines, each in the character and colour of a line of that mesh: the line walk stays inside the
// mesh's projected bounds, and no mesh borrows another's look.
TEST_F(ContentTest, EveryMeshDrawsInsideItsBounds)
{
    struct SCase
    {
        const char* m_Name;
        SMesh*      m_Mesh;
        Vector      m_Location;   // where it stands, seen from the cockpit at (0, 0, 0.5) looking along +Y
    };
    const SCase Cases[] = {
        {"ship", &g_ShipMesh, Vector(0, 8, 0.5f)},          {"boss", &g_BossMesh, Vector(0, 8, 0.5f)},
        {"cockpit", &g_CockpitMesh, Vector(0, 0, 0.5f)},    {"tree", &g_TreeMesh, Vector(1, 6, 0)},
        {"shot", &g_ShotMesh, Vector(0, 3, 0.5f)},          {"horizon", &g_HorizonMesh, Vector(0, 0, 0)},
        {"explosion", &g_ExplosionMesh, Vector(0, 6, 0)},   {"spawn effect", &g_SpawnEffectMesh, Vector(0, 6, 0)},
        {"crack 1", &g_Crack1Mesh, Vector(0, 0, 0.5f)},     {"crack 2", &g_Crack2Mesh, Vector(0, 0, 0.5f)},
        {"heal", &g_PUpHealMesh, Vector(0, 4, 0)},          {"spread", &g_PUpSpreadMesh, Vector(0, 4, 0)},
        {"power", &g_PUpPowerMesh, Vector(0, 4, 0)},
    };
    for (const SCase& Case : Cases)
    {
        // A new entity for each mesh, so that only the mesh and the location differ between cases
        // and the registered entities are not touched.
        SEntity Entity;
        Entity.m_Mesh = Case.m_Mesh;
        Entity.m_Type = SEntity::EET_Tree;   // a plain live entity: no debris
        Entity.m_Location = Case.m_Location;
        LookFromStart();
        // Without this the cells of the previous mesh would still be in the buffer and be judged
        // against this mesh's bounds and looks.
        g_Renderer.Clear();
        DrawEntity(Entity);

        // The cells of the ends, through the entity's transform that DrawEntity left installed.
        int MinColumn = INT32_MAX, MaxColumn = INT32_MIN, MinRow = INT32_MAX, MaxRow = INT32_MIN;
        // Character and colour are kept as a pair, so a cell with the character of one line and
        // the colour of another is caught.
        std::vector<std::pair<char, int>> Looks;
        const SMesh& Mesh = *Case.m_Mesh;
        for (unsigned Line = 0; Line < Mesh.m_Chars.Size(); ++Line)
        {
            int Columns[2], Rows[2];
            // A line with an end that cannot be mapped to a cell adds neither bounds nor a look,
            // so any cell it wrote has to be covered by the other lines of the mesh.
            if (!MapToCell(Mesh.m_Vertices[2 * Line], Columns[0], Rows[0]) ||
                !MapToCell(Mesh.m_Vertices[2 * Line + 1], Columns[1], Rows[1]))
                continue;
            for (int End = 0; End < 2; ++End)
            {
                // The bounds start inverted, so the first mapped end sets all four. If no end
                // could be mapped they stay inverted, and every written cell fails the range
                // check.
                MinColumn = std::min(MinColumn, Columns[End]);
                MaxColumn = std::max(MaxColumn, Columns[End]);
                MinRow = std::min(MinRow, Rows[End]);
                MaxRow = std::max(MaxRow, Rows[End]);
            }
            Looks.emplace_back(char(Mesh.m_Chars[Line]), int(Mesh.m_Colors[Line]));
        }

        const std::vector<SCellPos> Cells = WrittenCells();
        // Guards against an empty pass: with no cells written, the loop below would check nothing
        // and succeed.
        EXPECT_FALSE(Cells.empty()) << Case.m_Name << " drew nothing";
        for (const SCellPos& Cell : Cells)
        {
            // The box covers the whole mesh, ends included, and not each line by itself.
            EXPECT_TRUE(Cell.m_Column >= MinColumn && Cell.m_Column <= MaxColumn && Cell.m_Row >= MinRow &&
                        Cell.m_Row <= MaxRow)
                << Case.m_Name << " wrote " << Cell.m_Column << "," << Cell.m_Row << " outside its ends";
            const std::pair<char, int> Look(CellChar(Cell.m_Column, Cell.m_Row), CellColor(Cell.m_Column, Cell.m_Row));
            EXPECT_NE(std::find(Looks.begin(), Looks.end(), Look), Looks.end())
                << Case.m_Name << " wrote '" << Look.first << "' in " << Look.second;
        }
    }
}

// The open polylines of the explosion and the spawn effect: each line starts where the last ended.
TEST_F(ContentTest, EffectMeshesAreOpenPolylines)
{
    for (SMesh* pMesh : {&g_ExplosionMesh, &g_SpawnEffectMesh})
    {
        // Eight lines make 16 vertices, so vertex 0 starts the polyline and vertex 15 ends it. The
        // two ends are 3 units apart, which is what makes it open.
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
    EXPECT_EQ(Vertices[0].x, 0.0f);
    EXPECT_EQ(Vertices[0].y, 20.0f);
    // Vertex 63 ends the last of the 32 lines. It must equal the first corner exactly, its random
    // height included, or the skyline would show a step where the ring closes.
    EXPECT_TRUE(SameVector(Vertices[63], Vertices[0]));
    for (unsigned i = 0; i < 32; ++i)
    {
        const Vector& Corner = Vertices[2 * i];
        EXPECT_GE(Corner.z, 1.0f) << "corner " << i;
        EXPECT_LE(Corner.z, 8.0f) << "corner " << i;
        // The step is pi/16, so corner 8 has a yaw of pi/2 and lies at x = -20, y = 0, a quarter
        // turn from straight ahead.
        const double Yaw = i * 0.19634954084936207;
        // The mesh stores floats while the expected value is computed in double, hence the
        // tolerance.
        EXPECT_NEAR(Corner.x, -20.0 * std::sin(Yaw), 1e-4) << "corner " << i;
        EXPECT_NEAR(Corner.y, 20.0 * std::cos(Yaw), 1e-4) << "corner " << i;
        if (i > 0)
        {
            EXPECT_TRUE(SameVector(Vertices[2 * i], Vertices[2 * i - 1])) << "corner " << i;
        }
        EXPECT_EQ(g_HorizonMesh.m_Chars[i], '.');
        EXPECT_EQ(g_HorizonMesh.m_Colors[i], kAttrHorizon);
    }
}

// Trees stand on the ground within 14 units of the origin along x and y.
TEST_F(ContentTest, TreesStandOnTheGroundNearTheOrigin)
{
    for (unsigned i = 0; i < 20; ++i)
    {
        const Vector& Location = g_Trees[i].m_Location;
        // Exact, since the height is drawn from the empty range 0 to 0.
        EXPECT_EQ(Location.z, 0.0f);
        // Even a tree at the corner (14, 14) is about 19.8 units from the origin, just inside the
        // horizon, whose straight edges come no nearer than about 19.9.
        EXPECT_GE(Location.x, -14.0f);
        EXPECT_LE(Location.x, 14.0f);
        EXPECT_GE(Location.y, -14.0f);
        EXPECT_LE(Location.y, 14.0f);
    }
}

// The same seed gives the same world: horizon heights and tree positions are drawn in a fixed order.
TEST_F(ContentTest, SameSeedBuildsTheSameWorld)
{
    // Copied by value, because the rebuild below fills the same globals again and a reference
    // would compare the new world with itself.
    const Vector FirstTree = g_Trees[0].m_Location;
    const Vector LastTree = g_Trees[19].m_Location;
    const float FirstHeight = g_HorizonMesh.m_Vertices[0].z;
    RebuildContent();
    EXPECT_TRUE(SameVector(g_Trees[0].m_Location, FirstTree));
    EXPECT_TRUE(SameVector(g_Trees[19].m_Location, LastTree));
    EXPECT_EQ(g_HorizonMesh.m_Vertices[0].z, FirstHeight);

    // The horizon takes the first 32 draws, the trees the next 60, z then y then x.
    SeedRandom(kWorldTestSeed);
    // The first draw after seeding gives the height of corner 0. Any draw added before it in the
    // build would shift all later values and fail here.
    EXPECT_EQ(RandomFloat(1.0f, 8.0f), FirstHeight);
    // Skips the heights of corners 1 to 31; with the draw above that makes 32, and the generator
    // then stands at the first tree.
    for (int i = 0; i < 31; ++i)
        RandomFloat(1.0f, 8.0f);
    // The result is 0 whatever is drawn, but the call still has to be made: the build spends a
    // draw on z too, three for each of the 20 trees, and y and x would otherwise come out wrong.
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
    const SCase Cases[] = {
        {false, 2, false, SEntity::EET_None, 1},    {true, 2, false, SEntity::EET_None, 2},
        {true, 4, false, SEntity::EET_PUpPower, 3}, {true, 4, false, SEntity::EET_None, 4},
        {true, 1, true, SEntity::EET_PUpHeal, 5},   {true, 4, false, SEntity::EET_None, 6},
        {true, 6, false, SEntity::EET_PUpSpread, 7}, {true, 4, false, SEntity::EET_None, 8},
        {true, 3, true, SEntity::EET_PUpHeal, 1},
    };
    // BuildWaves appends, so a table that was not emptied before a rebuild would hold 18 entries
    // here. The assertion also keeps the loop inside the table.
    ASSERT_EQ(g_Waves.Size(), 9u);
    for (unsigned i = 0; i < 9; ++i)
    {
        EXPECT_EQ(g_Waves[i].m_ShipsFire, Cases[i].m_ShipsFire) << "wave " << i;
        EXPECT_EQ(g_Waves[i].m_NumSpawns, Cases[i].m_NumSpawns) << "wave " << i;
        EXPECT_EQ(g_Waves[i].m_IsBossWave, Cases[i].m_IsBossWave) << "wave " << i;
        EXPECT_EQ(g_Waves[i].m_PUpType, Cases[i].m_PUpType) << "wave " << i;
        // Each row points to the one after it except the last, which points to 1; nothing points
        // to 0, so wave 0 is not reached again.
        EXPECT_EQ(g_Waves[i].m_NextWaveIndex, Cases[i].m_Next) << "wave " << i;
        // These two are run-time state that AddWave does not set, so a newly built table must show
        // their defaults of zero.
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
        const char*         m_Text;
        const char*         m_Source;
        bool                m_3DSound;
        // Set for exactly the sounds with m_3DSound true. The value -1 doubles as the default
        // passed to GetFloat, so an unset variable compares equal to it.
        float               m_Falloff;   // -1: not set
    };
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
        // The defaults in these lookups are chosen to be wrong: "none" here, the opposite flag for
        // 3DSound, true for Stream and Looping. A variable missing from the context therefore
        // fails instead of passing by its default.
        EXPECT_STREQ(pConfig->GetString("Source", "none", Context), Case.m_Source) << Case.m_Text;
        EXPECT_EQ(pConfig->GetBool("3DSound", !Case.m_3DSound, Context), Case.m_3DSound) << Case.m_Text;
        EXPECT_EQ(pConfig->GetBool("Stream", true, Context), false) << Case.m_Text;
        EXPECT_EQ(pConfig->GetBool("Looping", true, Context), false) << Case.m_Text;
        EXPECT_EQ(pConfig->GetFloat("FalloffDistance", -1.0f, Context), Case.m_Falloff) << Case.m_Text;
        // Here the null default is the expected result: no sound may set a category.
        EXPECT_EQ(pConfig->GetString("Category", nullptr, Context), nullptr) << Case.m_Text;
        if (Case.m_Falloff < 0.0f)
        {
            // GetFloat alone cannot tell a missing variable from one stored as -1, so the lookup
            // confirms that it does not exist.
            EXPECT_EQ(pConfig->FindVar("FalloffDistance", Context), nullptr) << Case.m_Text;
        }
    }
}

// A second InitContent leaves the built content alone: the pools keep their slots, so the
// registry's pointers stay valid.
TEST_F(ContentTest, SecondInitContentChangesNothing)
{
    // The address is kept, not the ship, because a pool that was filled again could hold equal
    // entities in other memory while the registry still pointed to the old slots.
    SEntity* FirstShip = &g_Ships[0];
    const Vector FirstTree = g_Trees[0].m_Location;
    InitContent();
    // The counts show up a second build that appends: the registry would grow from 77 to 154 and
    // the horizon from 32 lines to 64.
    EXPECT_EQ(g_Entities.Size(), 77u);
    EXPECT_EQ(g_Ships.Size(), 10u);
    EXPECT_EQ(&g_Ships[0], FirstShip);
    // Trees are placed at random, so an unchanged position also shows that they were not drawn
    // again.
    EXPECT_TRUE(SameVector(g_Trees[0].m_Location, FirstTree));
    EXPECT_EQ(g_Waves.Size(), 9u);
    EXPECT_EQ(g_HorizonMesh.m_Chars.Size(), 32u);
}
