// shots -- every projectile of the game: firing, flight, the hit test along each tick's path, and
// what a hit does.
#pragma once

#include "matrix.h"

struct SEntity;

// Fires one shot from Location along Orientation; the caller plays the sound.
void SpawnShot(const Vector& Location, const Vector& Orientation, SEntity* pOwner);
// A shot along the shooter's heading, with Spread two more to its sides; the caller plays the
// sound.
void FireVolley(SEntity& Shooter, bool Spread);
void TickShots(float DeltaTime);                 // flies every live shot and applies its hits
void TickShot(SEntity& Shot, float DeltaTime);   // ages, moves and hit-tests one live shot
// One hit: a ship or boss explodes, the player takes damage, anything else is untouched.
void HitEntity(SEntity& Target);
