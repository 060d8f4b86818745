// waves -- the endless sequence of waves: spawning their enemies, moving on when they are cleared,
// and placing power-ups.
//
// A wave spawns its enemies one every half second around the player; once all are spawned and
// none is left alive, the next wave of the table starts in the same tick. Each wave start makes
// enemies 10 percent of their base speed faster. Waves run on whether the player lives or not.
#include "waves.h"

#include "content.h"
#include "effects.h"
#include "enemies.h"
#include "engineassert.h"
#include "iaudiosystem.h"
#include "game.h"
#include "randomgenerator.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const float  PI                    = 3.1415927f;
static const float  SPAWN_INTERVAL        = 0.5f;    // seconds between two enemies of a wave, and before the first
static const float  SPEED_SCALE_STEP      = 0.1f;    // added at every wave start
static const float  PUP_MIN_DISTANCE      = 4.0f;    // power-ups land this far from the player, horizontally
static const float  PUP_MAX_DISTANCE      = 8.0f;
static const Vector SOUND_AT_LISTENER(0.0f, 0.0f, 0.0f);

//----------------------------------------------------------------------------------
// Wave start
//----------------------------------------------------------------------------------
void StartCurrentWave()
{
    ASSERT(g_CurrentWave);
    if (!g_CurrentWave)
        return;

    g_CurrentWave->m_NumSpawned = 0;
    g_CurrentWave->m_SpawnTimer = SPAWN_INTERVAL;
    g_SpeedScale += SPEED_SCALE_STEP;
    if (g_CurrentWave->m_PUpType != SEntity::EET_None)
        SpawnPUp(g_CurrentWave->m_PUpType);
    g_AudioSystem->Play(g_WaveSound, SOUND_AT_LISTENER);
}

//----------------------------------------------------------------------------------
// Update
//----------------------------------------------------------------------------------
unsigned int CountLiveEnemies()
{
    unsigned int Count = 0;
    for (unsigned int Slot = 0; Slot < NUM_SHIPS; ++Slot)
        Count += g_Ships[Slot].m_Dead ? 0 : 1;
    for (unsigned int Slot = 0; Slot < NUM_BOSSES; ++Slot)
        Count += g_Bosses[Slot].m_Dead ? 0 : 1;
    return Count;
}

// A next-wave index outside the table is reported and the current wave is played again rather
// than read out of bounds. A spawn counts even if its pool had no free slot.
void TickWave(float DeltaTime)
{
    if (!g_CurrentWave)
        return;   // no wave table to play, already reported at the game start

    if (g_CurrentWave->m_NumSpawned == g_CurrentWave->m_NumSpawns && CountLiveEnemies() == 0)
    {
        ASSERT(g_CurrentWave->m_NextWaveIndex < g_Waves.Size());
        if (g_CurrentWave->m_NextWaveIndex < g_Waves.Size())
            g_CurrentWave = &g_Waves[g_CurrentWave->m_NextWaveIndex];
        g_WaveNumber += 1;
        StartCurrentWave();
    }

    if (g_CurrentWave->m_NumSpawned < g_CurrentWave->m_NumSpawns)
    {
        g_CurrentWave->m_SpawnTimer -= DeltaTime;
        if (g_CurrentWave->m_SpawnTimer <= 0.0f)
        {
            if (g_CurrentWave->m_IsBossWave)
                SpawnBoss();
            else
                SpawnShip();
            g_CurrentWave->m_NumSpawned += 1;
            g_CurrentWave->m_SpawnTimer = SPAWN_INTERVAL;
        }
    }
}

//----------------------------------------------------------------------------------
// Power-ups
//----------------------------------------------------------------------------------
static SEntity* GetPowerUp(SEntity::EEntityType PUpType)
{
    switch (PUpType)
    {
    case SEntity::EET_PUpHeal:
        return &g_PUpHeal;
    case SEntity::EET_PUpSpread:
        return &g_PUpSpread;
    case SEntity::EET_PUpPower:
        return &g_PUpPower;
    default:
        return nullptr;
    }
}

// The position is drawn whatever happens next. A power-up already on the field stays where it is,
// and no second flash is shown.
void SpawnPUp(SEntity::EEntityType PUpType)
{
    ASSERT(PUpType == SEntity::EET_PUpHeal || PUpType == SEntity::EET_PUpPower || PUpType == SEntity::EET_PUpSpread);

    const Vector Direction = GetForwardFromAngles(Vector(0.0f, 0.0f, RandomFloat(-PI, PI)));
    const float  Distance  = RandomFloat(PUP_MIN_DISTANCE, PUP_MAX_DISTANCE);
    const Vector Location(g_Player.m_Location.x + Direction.x * Distance,
                          g_Player.m_Location.y + Direction.y * Distance,
                          0.0f);

    SEntity* PowerUp = GetPowerUp(PUpType);
    if (!PowerUp || !PowerUp->m_Dead)
        return;

    PowerUp->m_Location = Location;
    PowerUp->m_Dead     = false;
    SpawnSpawnEffect(Location);
}
