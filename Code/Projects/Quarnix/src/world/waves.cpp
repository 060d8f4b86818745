// waves -- the endless sequence of waves: spawning their enemies, moving on when they are cleared,
// and placing power-ups.
//
// A wave spawns its enemies one every half second around the player; once all are spawned and
// none is left alive, the next wave of the table starts in the same tick. Each wave start makes
// enemies 10 percent of their base speed faster. Waves run on whether the player lives or not.
#include "waves.h"

#include "effects.h"
#include "enemies.h"
#include "engineassert.h"
#include "game.h"
#include "iaudiosystem.h"
#include "randomgenerator.h"
#include "sounddefinitions.h"
#include "wavetable.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// Seconds between two enemies of a wave, and before the first.
static const float  kSpawnInterval        = 0.5f;
static const float  kSpeedScaleStep      = 0.1f;    // added at every wave start
// power-ups land this far from the player, horizontally.
static const float  kPUpMinDistance      = 4.0f;
static const float  kPUpMaxDistance      = 8.0f;
static const Vector kSoundAtListener(0.0f, 0.0f, 0.0f);

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
int    g_WaveNumber  = 1;
SWave* g_CurrentWave = nullptr;
float  g_SpeedScale  = 1.0f;
bool   g_HasPower    = false;
bool   g_HasSpread   = false;

//----------------------------------------------------------------------------------
// Wave start
//----------------------------------------------------------------------------------
void StartCurrentWave()
{
    ASSERT(g_CurrentWave);
    if (!g_CurrentWave)
        return;

    g_CurrentWave->m_NumSpawned = 0;
    g_CurrentWave->m_SpawnTimer = kSpawnInterval;
    g_SpeedScale += kSpeedScaleStep;
    if (g_CurrentWave->m_PUpType != SEntity::EET_None)
        SpawnPUp(g_CurrentWave->m_PUpType);
    g_AudioSystem->Play(g_WaveSound, kSoundAtListener);
}

//----------------------------------------------------------------------------------
// Update
//----------------------------------------------------------------------------------
unsigned int CountLiveEnemies()
{
    unsigned int Count = 0;
    for (unsigned int Slot = 0; Slot < kNumShips; ++Slot)
        Count += g_Ships[Slot].m_Dead ? 0 : 1;
    for (unsigned int Slot = 0; Slot < kNumBosses; ++Slot)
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
            g_CurrentWave->m_SpawnTimer = kSpawnInterval;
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

    const Vector Direction = GetForwardFromAngles(Vector(0.0f, 0.0f, RandomFloat(-kPi, kPi)));
    const float  Distance  = RandomFloat(kPUpMinDistance, kPUpMaxDistance);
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
