// effects -- explosions with flying debris, and the flashes where something is placed.
#pragma once

#include "matrix.h"

// Starts an explosion and its 14 debris particles at Location, plays "Explosion" there.
void SpawnExplosion(const Vector& Location);
void TickExplosions(float DeltaTime);            // ages every live explosion and moves its debris
// Starts a spawn flash at Location, plays "Spawn" there.
void SpawnSpawnEffect(const Vector& Location);
void TickSpawnEffects(float DeltaTime);          // ages every live spawn flash
