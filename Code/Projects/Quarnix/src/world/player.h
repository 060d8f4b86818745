// player -- the cockpit: moving, turning and firing, power-up pick-ups, and damage.
#pragma once

#include "matrix.h"

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// A place and a heading: x pitch, y roll, z yaw in radians.
struct SPose
{
    Vector m_Location;
    Vector m_Orientation;
};

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
// Where the game is heard from: the cockpit as the last live tick left it. It keeps its pose while
// the player is dead and through a restart, so the first frame of a game hears from there.
extern SPose g_Ear;

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
// Moves, turns and fires, sets the audio listener from the ear, picks up power-ups, brings the ear
// and the cracks along; nothing while dead.
void TickPlayer(float DeltaTime);
// One hit on the player: power and spread are lost, then a crack shows or, with both shown, the
// player dies.
void HitPlayer();
