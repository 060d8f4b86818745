// enemies -- ships and bosses: placed around the player, they turn towards it, close in and fire.
#pragma once

struct SEntity;

void SpawnShip();                              // places a ship 6 to 15 units from the player in the first free slot; nothing when all are live
void SpawnBoss();                              // places a boss 8 to 15 units from the player in the first free slot; nothing when all are live
void TickShips(float DeltaTime);               // runs every live ship
void TickBosses(float DeltaTime);              // runs every live boss
void TickShip(SEntity& Ship, float DeltaTime); // one live ship: reload, engine sound, then turn, fly or hold and fire
void TickBoss(SEntity& Boss, float DeltaTime); // one live boss: the same behaviour with the boss's numbers and a fan of three shots
