// meshes -- the wireframe of every kind of entity, built line by line at start-up.
#include "meshes.h"

#include "colors.h"
#include "randomgenerator.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const unsigned int kHorizonCorners = 32;            // corners of the mountain ring
static const float        kHorizonRadius = 20.0f;          // distance of the ring from the origin
static const float        kHorizonStep = 0.19634955f;      // yaw between corners, pi/16
static const float        kHorizonLow = 1.0f;              // lowest corner height
static const float        kHorizonHigh = 8.0f;             // highest corner height

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
SMesh g_ShipMesh;
SMesh g_BossMesh;
SMesh g_CockpitMesh;
SMesh g_TreeMesh;
SMesh g_ShotMesh;
SMesh g_HorizonMesh;
SMesh g_ExplosionMesh;
SMesh g_SpawnEffectMesh;
SMesh g_Crack1Mesh;
SMesh g_Crack2Mesh;
SMesh g_PUpHealMesh;
SMesh g_PUpSpreadMesh;
SMesh g_PUpPowerMesh;

//----------------------------------------------------------------------------------
// Meshes
//----------------------------------------------------------------------------------
void AddLine(SMesh& Mesh, const Vector& From, const Vector& To, char Character, unsigned char Color)
{
    Mesh.m_Vertices.PushBack(From);
    Mesh.m_Vertices.PushBack(To);
    Mesh.m_Chars.PushBack(static_cast<unsigned char>(Character));
    Mesh.m_Colors.PushBack(Color);
}

// Lines from each point to the next.
static void AddPolyline(SMesh& Mesh, const Vector* pPoints, unsigned int NumPoints, char Character, unsigned char Color)
{
    for (unsigned int i = 0; i + 1 < NumPoints; ++i)
        AddLine(Mesh, pPoints[i], pPoints[i + 1], Character, Color);
}

// A jagged ring of mountains: corners every pi/16 of yaw, starting straight ahead and turning
// left, each of random height, closed at its first corner. The yaw accumulates in single precision.
static void BuildHorizonMesh()
{
    const float FirstHeight = RandomFloat(kHorizonLow, kHorizonHigh);
    const Vector First(0.0f, kHorizonRadius, FirstHeight);
    Vector From = First;
    float Yaw = 0.0f;
    for (unsigned int i = 1; i < kHorizonCorners; ++i)
    {
        Yaw += kHorizonStep;
        const Vector Forward = GetForwardFromAngles(Vector(0.0f, 0.0f, Yaw));
        const Vector To(kHorizonRadius * Forward.x, kHorizonRadius * Forward.y, RandomFloat(kHorizonLow, kHorizonHigh));
        AddLine(g_HorizonMesh, From, To, '.', kAttrHorizon);
        From = To;
    }
    AddLine(g_HorizonMesh, From, First, '.', kAttrHorizon);
}

static void BuildTreeMesh()
{
    AddLine(g_TreeMesh, Vector(0, 0, 0), Vector(0, 0, 1.5f), '|', kAttrTreeTrunk);
    AddLine(g_TreeMesh, Vector(0, 0, 1.5f), Vector(-1, -0.5f, 2), 'W', kAttrTreeLeaves);
    AddLine(g_TreeMesh, Vector(0, 0, 1.5f), Vector(1, -0.5f, 2), 'W', kAttrTreeLeaves);
    AddLine(g_TreeMesh, Vector(0, 0, 1.5f), Vector(0, 1, 2), 'W', kAttrTreeLeaves);
}

// A pyramid: apex above the middle, base diamond with its nose 2 units ahead.
static void BuildShipMesh()
{
    const Vector Apex(0, 0, 0.5f);
    const Vector Right(1, 0, -0.5f);
    const Vector Left(-1, 0, -0.5f);
    const Vector Nose(0, 2, -0.5f);
    const Vector Tail(0, -1, -0.5f);
    AddLine(g_ShipMesh, Apex, Right, 'X', kAttrShip);
    AddLine(g_ShipMesh, Apex, Left, 'X', kAttrShip);
    AddLine(g_ShipMesh, Apex, Nose, 'X', kAttrShip);
    AddLine(g_ShipMesh, Apex, Tail, 'X', kAttrShip);
    AddLine(g_ShipMesh, Right, Nose, 'X', kAttrShip);
    AddLine(g_ShipMesh, Left, Nose, 'X', kAttrShip);
    AddLine(g_ShipMesh, Right, Tail, 'X', kAttrShip);
    AddLine(g_ShipMesh, Left, Tail, 'X', kAttrShip);
}

// A nose 1.5 ahead joined to a rectangular tail frame, with two drooping fins.
static void BuildBossMesh()
{
    const Vector Nose(0, 1.5f, 0.4f);
    const Vector TopLeft(-1, -1, 0.7f);
    const Vector TopRight(1, -1, 0.7f);
    const Vector BottomLeft(-1, -1, 0.1f);
    const Vector BottomRight(1, -1, 0.1f);
    const Vector LeftFinJoint(-1.1f, -0.6f, -0.2f);
    const Vector RightFinJoint(1.1f, -0.6f, -0.2f);
    AddLine(g_BossMesh, Nose, TopLeft, 'X', kAttrBoss);
    AddLine(g_BossMesh, Nose, TopRight, 'X', kAttrBoss);
    AddLine(g_BossMesh, Nose, BottomLeft, 'X', kAttrBoss);
    AddLine(g_BossMesh, Nose, BottomRight, 'X', kAttrBoss);
    AddLine(g_BossMesh, TopLeft, TopRight, 'X', kAttrBoss);
    AddLine(g_BossMesh, BottomLeft, BottomRight, 'X', kAttrBoss);
    AddLine(g_BossMesh, TopLeft, BottomLeft, 'X', kAttrBoss);
    AddLine(g_BossMesh, TopRight, BottomRight, 'X', kAttrBoss);
    AddLine(g_BossMesh, BottomLeft, LeftFinJoint, 'X', kAttrBoss);
    AddLine(g_BossMesh, LeftFinJoint, Vector(-1.2f, -1.2f, -0.5f), 'X', kAttrBoss);
    AddLine(g_BossMesh, BottomRight, RightFinJoint, 'X', kAttrBoss);
    AddLine(g_BossMesh, RightFinJoint, Vector(1.2f, -1.2f, -0.5f), 'X', kAttrBoss);
}

// A vertical stroke hanging below the shot's position, crossed at its middle along x and y.
static void BuildShotMesh()
{
    AddLine(g_ShotMesh, Vector(0, 0, 0), Vector(0, 0, -0.4f), '*', kAttrShot);
    AddLine(g_ShotMesh, Vector(0.2f, 0, -0.2f), Vector(-0.2f, 0, -0.2f), '*', kAttrShot);
    AddLine(g_ShotMesh, Vector(0, 0.2f, -0.2f), Vector(0, -0.2f, -0.2f), '*', kAttrShot);
}

// A flat crown in the x-z plane.
static void BuildExplosionMesh()
{
    static const Vector Crown[] = {
        Vector(1.5f, 0, 0),  Vector(0.8f, 0, 0.2f),  Vector(1.2f, 0, 1.1f),   Vector(0.6f, 0, 0.8f),  Vector(0, 0, 1.5f),
        Vector(-0.6f, 0, 0.8f), Vector(-1.2f, 0, 1.1f), Vector(-0.8f, 0, 0.2f), Vector(-1.5f, 0, 0),
    };
    AddPolyline(g_ExplosionMesh, Crown, sizeof(Crown) / sizeof(Crown[0]), '^', kAttrExplosion);
}

// A flat arch in the x-z plane.
static void BuildSpawnEffectMesh()
{
    static const Vector Arch[] = {
        Vector(1.5f, 0, 0),  Vector(1.2f, 0, 0.5f),  Vector(1.4f, 0, 0.7f),   Vector(0.8f, 0, 0.8f),  Vector(0, 0, 1.1f),
        Vector(-0.8f, 0, 0.8f), Vector(-1.4f, 0, 0.7f), Vector(-1.2f, 0, 0.5f), Vector(-1.5f, 0, 0),
    };
    AddPolyline(g_SpawnEffectMesh, Arch, sizeof(Arch) / sizeof(Arch[0]), '%', kAttrSpawnEffect);
}

// The cockpit frame 0.1 in front of the eye: a short sill and four struts towards the corners.
static void BuildCockpitMesh()
{
    const Vector SillRight(0.1f, 0.1f, -0.02f);
    const Vector SillLeft(-0.1f, 0.1f, -0.02f);
    AddLine(g_CockpitMesh, SillRight, SillLeft, 'O', kAttrCockpitSill);
    AddLine(g_CockpitMesh, SillRight, Vector(1, 0.1f, 1), 'O', kAttrCockpitStrut);
    AddLine(g_CockpitMesh, SillRight, Vector(1, 0.1f, -1), 'O', kAttrCockpitStrut);
    AddLine(g_CockpitMesh, SillLeft, Vector(-1, 0.1f, 1), 'O', kAttrCockpitStrut);
    AddLine(g_CockpitMesh, SillLeft, Vector(-1, 0.1f, -1), 'O', kAttrCockpitStrut);
}

// The left crack on the glass.
static void BuildCrack1Mesh()
{
    AddLine(g_Crack1Mesh, Vector(-0.09f, 0.1f, -0.01f), Vector(-0.06f, 0.1f, 0.01f), '/', kAttrCrack);
    AddLine(g_Crack1Mesh, Vector(-0.06f, 0.1f, 0.01f), Vector(-0.07f, 0.1f, 0.04f), '/', kAttrCrack);
    AddLine(g_Crack1Mesh, Vector(-0.06f, 0.1f, 0.01f), Vector(-0.01f, 0.1f, 0.01f), '/', kAttrCrack);
    AddLine(g_Crack1Mesh, Vector(-0.01f, 0.1f, 0.01f), Vector(0.01f, 0.1f, -0.01f), '/', kAttrCrack);
}

// The right crack on the glass.
static void BuildCrack2Mesh()
{
    AddLine(g_Crack2Mesh, Vector(0.09f, 0.1f, -0.01f), Vector(0.06f, 0.1f, 0.01f), '\\', kAttrCrack);
    AddLine(g_Crack2Mesh, Vector(0.06f, 0.1f, 0.01f), Vector(0.05f, 0.1f, 0.03f), '\\', kAttrCrack);
    AddLine(g_Crack2Mesh, Vector(0.06f, 0.1f, 0.01f), Vector(0.02f, 0.1f, 0.02f), '\\', kAttrCrack);
    AddLine(g_Crack2Mesh, Vector(0.02f, 0.1f, 0.02f), Vector(-0.02f, 0.1f, 0.04f), '\\', kAttrCrack);
}

// The body every power-up shares: an upside-down pyramid, tip at the origin, triangular top at 0.7.
static void AddPowerUpBody(SMesh& Mesh, char Character, unsigned char Color)
{
    const Vector Tip(0, 0, 0);
    const Vector Front(0, 0.6f, 0.7f);
    const Vector BackLeft(-0.6f, -0.5f, 0.7f);
    const Vector BackRight(0.6f, -0.5f, 0.7f);
    AddLine(Mesh, Tip, Front, Character, Color);
    AddLine(Mesh, Tip, BackLeft, Character, Color);
    AddLine(Mesh, Tip, BackRight, Character, Color);
    AddLine(Mesh, Front, BackLeft, Character, Color);
    AddLine(Mesh, BackLeft, BackRight, Character, Color);
    AddLine(Mesh, BackRight, Front, Character, Color);
}

// Heal: a white cross inside the body.
static void BuildPUpHealMesh()
{
    AddPowerUpBody(g_PUpHealMesh, '+', kAttrPUpHeal);
    AddLine(g_PUpHealMesh, Vector(0, 0, 0.2f), Vector(0, 0, 0.5f), '+', kAttrPUpEmblem);
    AddLine(g_PUpHealMesh, Vector(0.15f, 0, 0.35f), Vector(-0.15f, 0, 0.35f), '+', kAttrPUpEmblem);
}

// Spread: a white fan of three strokes opening upwards.
static void BuildPUpSpreadMesh()
{
    AddPowerUpBody(g_PUpSpreadMesh, 'V', kAttrPUpSpread);
    AddLine(g_PUpSpreadMesh, Vector(0, 0, 0.2f), Vector(0, 0, 0.5f), 'V', kAttrPUpEmblem);
    AddLine(g_PUpSpreadMesh, Vector(0, 0, 0.2f), Vector(0.15f, 0, 0.5f), 'V', kAttrPUpEmblem);
    AddLine(g_PUpSpreadMesh, Vector(0, 0, 0.2f), Vector(-0.15f, 0, 0.5f), 'V', kAttrPUpEmblem);
}

// Power: a white arrow pointing up.
static void BuildPUpPowerMesh()
{
    AddPowerUpBody(g_PUpPowerMesh, '^', kAttrPUpPower);
    AddLine(g_PUpPowerMesh, Vector(0, 0, 0.5f), Vector(0, 0, 0.2f), '^', kAttrPUpEmblem);
    AddLine(g_PUpPowerMesh, Vector(0, 0, 0.5f), Vector(0.15f, 0, 0.35f), '^', kAttrPUpEmblem);
    AddLine(g_PUpPowerMesh, Vector(0, 0, 0.5f), Vector(-0.15f, 0, 0.35f), '^', kAttrPUpEmblem);
}

// The horizon is the only mesh that draws random numbers, and it draws them first.
void BuildMeshes()
{
    BuildHorizonMesh();
    BuildTreeMesh();
    BuildShipMesh();
    BuildBossMesh();
    BuildShotMesh();
    BuildExplosionMesh();
    BuildSpawnEffectMesh();
    BuildCockpitMesh();
    BuildCrack1Mesh();
    BuildCrack2Mesh();
    BuildPUpHealMesh();
    BuildPUpSpreadMesh();
    BuildPUpPowerMesh();
}
