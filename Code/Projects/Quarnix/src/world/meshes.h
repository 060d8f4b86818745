// meshes -- the wireframe of every kind of entity, built in code at start-up.
#pragma once

#include "array.h"
#include "matrix.h"

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// A wireframe of independent lines in the entity's own space (x right, y forward, z up). Line i
// runs from vertex 2i to vertex 2i + 1 and is drawn with character i in colour attribute i.
struct SMesh
{
    Array<Vector>        m_Vertices;   // two per line: start, then end
    Array<unsigned char> m_Colors;     // one colour attribute per line
    Array<unsigned char> m_Chars;      // one character per line; its size is the line count
};

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
extern SMesh g_ShipMesh;
extern SMesh g_BossMesh;
extern SMesh g_CockpitMesh;
extern SMesh g_TreeMesh;
extern SMesh g_ShotMesh;
extern SMesh g_HorizonMesh;
extern SMesh g_ExplosionMesh;
extern SMesh g_SpawnEffectMesh;
extern SMesh g_Crack1Mesh;
extern SMesh g_Crack2Mesh;
extern SMesh g_PUpHealMesh;
extern SMesh g_PUpSpreadMesh;
extern SMesh g_PUpPowerMesh;

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
// Appends one line.
void AddLine(SMesh& Mesh, const Vector& From, const Vector& To, char Character, unsigned char Color);
void BuildMeshes();   // every mesh above, the horizon first; once, at start-up
