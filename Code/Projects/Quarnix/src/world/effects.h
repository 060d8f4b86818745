// effects -- explosions with flying debris, and the flashes where something is placed.
#pragma once

#include "matrix.h"

void SpawnExplosion(const Vector& Location);     // starts an explosion and its 14 debris particles at Location, plays "Explosion" there
void TickExplosions(float DeltaTime);            // ages every live explosion and moves its debris
void SpawnSpawnEffect(const Vector& Location);   // starts a spawn flash at Location, plays "Spawn" there
void TickSpawnEffects(float DeltaTime);          // ages every live spawn flash
