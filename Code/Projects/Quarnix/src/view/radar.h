// radar -- the radar in the top-right corner, with a blip for every power-up, enemy and shot.
#pragma once

#include "matrix.h"

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// A radar cell: console column and row.
struct SRadarCell
{
    int m_Column;
    int m_Row;
};

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
Matrix     GetRadarMatrix();   // turns world offsets so that the player's heading points along +Y
// The radar cell of a world position: ahead up and right to the right, two units per cell.
SRadarCell ProjectToRadar(const Matrix& ToRadar, const Vector& Location);
// The radar box in the top-right corner with a blip for every power-up, enemy and shot.
void       DrawRadar();
