// draw -- the wireframe drawing of entities: the cell mapping, meshes, lines and explosion debris.
//
// Every line of a mesh is projected through g_WorldViewProjection and walked cell by cell into
// the renderer's buffer with its own character and colour. There is no depth buffer: later
// drawing covers earlier drawing, and the draw layers of g_Entities give the order. Lines are
// dropped, never clipped, when an end is not in front of the camera; nothing is clipped against
// the far distance or the screen edges before the walk.
#pragma once

#include "entities.h"
#include "meshes.h"

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
// Projects Point; false when it is not in front of the camera or its cell is beyond 32 bits.
bool MapToCell(const Vector& Point, int& Column, int& Row);
// DrawEntity for every entity of g_Entities, lowest layer first.
void DrawWorld();
// The entity's mesh at its pose, and an explosion's debris dots.
void DrawEntity(SEntity& Entity);
// Every line of the mesh through g_WorldViewProjection, in order.
void DrawMesh(const SMesh& Mesh);
// Bresenham walk from (x0, y0) to (x1, y1) inclusive; writes only the cells inside the buffer.
void DrawLine(int x0, int y0, int x1, int y1, char Character, unsigned char Color);
