// player -- the cockpit: moving, turning and firing, power-up pick-ups, damage, and the radar.
#pragma once

#include "matrix.h"

// A radar cell: console column and row.
struct SRadarCell
{
    int m_Column;
    int m_Row;
};

void       TickPlayer(float DeltaTime);      // moves, turns and fires, sets the audio listener, picks up power-ups, moves the camera and cracks; nothing while dead
void       HitPlayer();                      // one hit on the player: power and spread are lost, then a crack shows or, with both shown, the player dies
Matrix     GetRadarMatrix();                 // turns world offsets so that the player's heading points along +Y
SRadarCell ProjectToRadar(const Matrix& ToRadar, const Vector& Location);   // the radar cell of a world position, ahead up and right to the right, two units per cell
void       DrawRadar();                      // the radar box in the top-right corner with a blip for every power-up, enemy and shot
