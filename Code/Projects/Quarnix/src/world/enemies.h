// enemies -- ships and bosses: placed around the player, they turn towards it, close in and fire.
#pragma once

struct SEntity;

// Places a ship 6 to 15 units from the player in the first free slot; nothing when all are live.
void SpawnShip();
// Places a boss 8 to 15 units from the player in the first free slot; nothing when all are live.
void SpawnBoss();
void TickShips(float DeltaTime);               // runs every live ship
void TickBosses(float DeltaTime);              // runs every live boss
// One live ship: reload, engine sound, then turn, fly or hold and fire.
void TickShip(SEntity& Ship, float DeltaTime);
// One live boss: the same behaviour with the boss's numbers and a fan of three shots.
void TickBoss(SEntity& Boss, float DeltaTime);
