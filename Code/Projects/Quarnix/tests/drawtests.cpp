// drawtests -- the cell mapping, the drawing of entities and meshes, and the explosion debris.
#include "worldtestsupport.h"

#include "memorymanager.h"

#include <gtest/gtest.h>

namespace
{

class DrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RebuildContent();
        LookFromOrigin();
        g_Renderer.Clear();
    }

    // A live entity of a kind that is never special to drawing, with its own one-line mesh.
    SEntity MakeLineEntity(SMesh& Mesh, const Vector& From, const Vector& To, char Character, const Vector& Location)
    {
        AddLine(Mesh, From, To, Character, 7);
        SEntity Entity;
        Entity.m_Mesh = &Mesh;
        Entity.m_Type = SEntity::EET_Tree;
        Entity.m_Location = Location;
        return Entity;
    }
};

}  // namespace

// From the origin looking along +Y: the documented examples, and anything straight ahead lands on
// the centre cell at any distance beyond the near clip.
TEST_F(DrawTest, CellMappingExamples)
{
    struct SCase
    {
        Vector m_Point;
        int    m_Column;
        int    m_Row;
    };
    const SCase Cases[] = {
        {{1, 10, 0}, 43, 13}, {{0, 10, 1}, 40, 10}, {{0, 0.0015f, 0}, 40, 13}, {{0, 1, 0}, 40, 13},
        {{0, 150, 0}, 40, 13}, {{0, 1.0e6f, 0}, 40, 13},
    };
    for (const SCase& Case : Cases)
    {
        int Column = -1;
        int Row = -1;
        ASSERT_TRUE(MapToCell(Case.m_Point, Column, Row)) << Case.m_Point.y;
        EXPECT_EQ(Column, Case.m_Column) << Case.m_Point.x << "," << Case.m_Point.y << "," << Case.m_Point.z;
        EXPECT_EQ(Row, Case.m_Row) << Case.m_Point.x << "," << Case.m_Point.y << "," << Case.m_Point.z;
    }
}

// Truncation goes towards zero, so x just left of the screen still lands on column 0; points on
// or behind the near plane have no cell, nor do points whose cell lies beyond 32 bits.
TEST_F(DrawTest, CellMappingTruncatesAndRefuses)
{
    const float ColumnScale = g_ProjectionMatrix.m[0][0];
    int Column = -1;
    int Row = -1;
    ASSERT_TRUE(MapToCell(Vector(-1.03f * 10.0f / ColumnScale, 10, 0), Column, Row));   // column value about -0.7
    EXPECT_EQ(Column, 0);
    ASSERT_TRUE(MapToCell(Vector(-1.05f * 10.0f / ColumnScale, 10, 0), Column, Row));   // about -1.5
    EXPECT_EQ(Column, -1);

    EXPECT_FALSE(MapToCell(Vector(0, 0.0005f, 0), Column, Row));
    EXPECT_FALSE(MapToCell(Vector(0, 0, 0), Column, Row));
    EXPECT_FALSE(MapToCell(Vector(0, -5, 0), Column, Row));
    EXPECT_FALSE(MapToCell(Vector(1.0e30f, 0.002f, 0), Column, Row));
    EXPECT_FALSE(MapToCell(Vector(0, 0.002f, -1.0e30f), Column, Row));
    ASSERT_TRUE(MapToCell(Vector(1.0e3f, 0.002f, 0), Column, Row));   // far off screen, but a 32-bit cell
    EXPECT_GT(Column, 10000000);
}

// A line with an end 0.0005 in front is dropped whole; a line 150 ahead is drawn in full.
TEST_F(DrawTest, NearPlaneDropsLinesAndNothingIsFarClipped)
{
    SMesh NearMesh;
    SEntity Near = MakeLineEntity(NearMesh, Vector(0.3f, 0.0005f, 0), Vector(0.3f, 5, 0), '#', Vector(0, 0, 0));
    DrawEntity(Near);
    EXPECT_TRUE(WrittenCells().empty());

    SMesh FarMesh;
    SEntity Far = MakeLineEntity(FarMesh, Vector(-50, 0, 0), Vector(50, 0, 0), '#', Vector(0, 150, 0));
    DrawEntity(Far);
    SetWorldMatrix(Matrix());
    int FirstColumn, LastColumn, Row;
    ASSERT_TRUE(MapToCell(Vector(-50, 150, 0), FirstColumn, Row));
    ASSERT_TRUE(MapToCell(Vector(50, 150, 0), LastColumn, Row));
    const std::vector<SCellPos> Cells = WrittenCells();
    EXPECT_EQ(int(Cells.size()), LastColumn - FirstColumn + 1);
    EXPECT_GT(Cells.size(), 10u);
    for (const SCellPos& Cell : Cells)
        EXPECT_EQ(Cell.m_Row, 13);
}

// An entity so far away that each line begins and ends in one cell leaves the screen blank.
TEST_F(DrawTest, FarAwayShipIsInvisible)
{
    SEntity& Ship = g_Ships[0];
    Ship.m_Dead = false;
    Ship.m_Location = Vector(0, 5000, 100);
    DrawEntity(Ship);
    EXPECT_TRUE(WrittenCells().empty());
}

// Dead and free entities are skipped, but a dead player's cockpit stays drawn.
TEST_F(DrawTest, DeadEntitiesAreSkippedExceptTheCockpit)
{
    SEntity& Ship = g_Ships[0];
    Ship.m_Location = Vector(0, 8, 0);
    Ship.m_Dead = true;
    DrawEntity(Ship);
    EXPECT_TRUE(WrittenCells().empty());
    Ship.m_Dead = false;
    DrawEntity(Ship);
    EXPECT_FALSE(WrittenCells().empty());
    EXPECT_EQ(CellChar(40, 14), 'X');

    g_Renderer.Clear();
    LookFromStart();
    g_Player.m_Location = Vector(0, 0, 0.5f);
    g_Player.m_Dead = true;
    DrawEntity(g_Player);
    EXPECT_FALSE(WrittenCells().empty());
    EXPECT_EQ(CellChar(40, 18), 'O');   // the sill below the centre
    EXPECT_EQ(CellColor(40, 18), kAttrCockpitSill);
    EXPECT_EQ(CellChar(0, 3), 'O');     // the upper-left strut leaves the screen at the left edge
    EXPECT_EQ(CellColor(0, 3), kAttrCockpitStrut);
    g_Player.m_Dead = false;
}

// An entity without a mesh is reported once per draw and left undrawn.
TEST_F(DrawTest, EntityWithoutMeshIsReportedAndNotDrawn)
{
    ReportCatcher Catcher;
    SEntity Broken;
    Broken.m_Type = SEntity::EET_Ship;
    Broken.m_Location = Vector(0, 8, 0);
    DrawEntity(Broken);
    EXPECT_EQ(ReportCatcher::Count("\"Entity.m_Mesh\""), 1);
    EXPECT_TRUE(WrittenCells().empty());

    Broken.m_Type = SEntity::EET_Explosion;   // no mesh and no particles: still nothing is read
    DrawEntity(Broken);
    EXPECT_EQ(ReportCatcher::Count("\"Entity.m_Mesh\""), 2);
    EXPECT_EQ(ReportCatcher::Count("Index < m_Size"), 0);
}

// An explosion draws its mesh, then 14 dots over it: seven bright red, seven yellow. Dots behind
// the camera or off the screen are left out; the world matrix is the identity afterwards.
TEST_F(DrawTest, ExplosionDrawsItsDebrisDots)
{
    SEntity& Explosion = g_Explosions[0];
    Explosion.m_Dead = false;
    Explosion.m_Location = Vector(0, 10, -1);
    for (unsigned int i = 0; i < 14; ++i)
        Explosion.m_ParticleLocations[i] = Vector(-3.5f + 0.5f * i, 10, 1.5f);   // one row of dots, one every third column
    Explosion.m_ParticleLocations[13] = Vector(0, -10, 1.5f);                       // behind the camera
    Explosion.m_ParticleLocations[12] = Vector(40, 10, 1.5f);                       // beyond the right edge

    DrawEntity(Explosion);
    for (unsigned int i = 0; i < 12; ++i)
    {
        int Column, Row;
        ASSERT_TRUE(MapToCell(Explosion.m_ParticleLocations[i], Column, Row));
        EXPECT_EQ(CellChar(Column, Row), '.') << "dot " << i;
        EXPECT_EQ(CellColor(Column, Row), i < 7 ? 12 : 14) << "dot " << i;
    }
    int Dots = 0;
    int MeshCells = 0;
    for (const SCellPos& Cell : WrittenCells())
    {
        Dots += CellChar(Cell.m_Column, Cell.m_Row) == '.';
        MeshCells += CellChar(Cell.m_Column, Cell.m_Row) == '^';
    }
    EXPECT_EQ(Dots, 12);
    EXPECT_GT(MeshCells, 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(g_WorldMatrix.m[i][j], i == j ? 1.0f : 0.0f);
}

// What is drawn later covers what was drawn earlier, whatever the distances; within a mesh the
// later line wins.
TEST_F(DrawTest, LaterDrawingCoversEarlier)
{
    SMesh NearMesh;
    SEntity Near = MakeLineEntity(NearMesh, Vector(-1, 0, 0), Vector(1, 0, 0), 'N', Vector(0, 5, 0));
    SMesh FarMesh;
    SEntity Far = MakeLineEntity(FarMesh, Vector(-1, 0, 0), Vector(1, 0, 0), 'F', Vector(0, 50, 0));
    DrawEntity(Near);
    DrawEntity(Far);
    EXPECT_EQ(CellChar(40, 13), 'F');
    EXPECT_EQ(CellChar(36, 13), 'N');

    AddLine(NearMesh, Vector(0, 0, -1), Vector(0, 0, 1), 'V', 9);
    DrawEntity(Near);
    EXPECT_EQ(CellChar(40, 13), 'V');
    EXPECT_EQ(CellColor(40, 13), 9);
}

// Drawing the whole registry allocates nothing.
TEST_F(DrawTest, DrawingTheWorldAllocatesNothing)
{
    LookFromStart();
    const unsigned long long Before = MemoryManager::GetAllocationCount();
    DrawWorld();
    EXPECT_EQ(MemoryManager::GetAllocationCount(), Before);
    EXPECT_FALSE(WrittenCells().empty());
}
