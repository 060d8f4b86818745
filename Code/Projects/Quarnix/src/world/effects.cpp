// effects -- explosions with flying debris, and the flashes where something is placed.
//
// Neither effect collides with anything: each takes a recycled pool slot, ages for a fixed
// lifetime and vanishes. Explosion debris flies in straight lines at a constant speed.
#include "effects.h"

#include "engineassert.h"
#include "entities.h"
#include "game.h"
#include "iaudiosystem.h"
#include "randomgenerator.h"
#include "sounddefinitions.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const float  kExplosionLifetime    = 0.6f;    // seconds
static const float  kSpawnEffectLifetime = 0.4f;    // seconds
// Debris starts this far above the explosion point.
static const float  kParticleRise         = 0.3f;
static const float  kParticleSpeed        = 4.0f;    // units per second
// Pitch, roll, yaw of a debris heading.
static const Vector kParticleAnglesMin(-1.5707964f, 0.0f, -3.1415927f);
static const Vector kParticleAnglesMax(1.5707964f, 0.0f, 3.1415927f);

//----------------------------------------------------------------------------------
// Explosions
//----------------------------------------------------------------------------------
// The explosion faces the camera as it is now and is not turned afterwards. The roll range is
// empty, but it still takes its draw, so every particle costs three random numbers.
void SpawnExplosion(const Vector& Location)
{
    SEntity* Explosion = ChooseExplosionSlot();
    if (!Explosion)
        return;   // an empty pool, already reported

    Explosion->m_Timer       = kExplosionLifetime;
    Explosion->m_Dead        = false;
    Explosion->m_Location    = Location;
    Explosion->m_Orientation = g_Player.m_Orientation;

    for (unsigned int i = 0; i < kNumParticles; ++i)
    {
        Vector& Particle = Explosion->m_ParticleLocations[i];
        Particle = Location;
        Particle.z += kParticleRise;
        const Vector Angles = RandomVector(kParticleAnglesMin, kParticleAnglesMax);
        Explosion->m_ParticleVelocities[i] = GetForwardFromAngles(Angles) * kParticleSpeed;
    }

    g_AudioSystem->Play(g_ExplosionSound, Location);
}

// The debris still moves in the tick that ends the explosion's life.
void TickExplosions(float DeltaTime)
{
    for (unsigned int Slot = 0; Slot < kNumExplosions; ++Slot)
    {
        SEntity* Explosion = &g_Explosions[Slot];
        ASSERT(Explosion->m_Type == SEntity::EET_Explosion);
        if (Explosion->m_Dead)
            continue;

        Explosion->m_Timer -= DeltaTime;
        if (Explosion->m_Timer <= 0.0f)
            Explosion->m_Dead = true;

        for (unsigned int i = 0; i < kNumParticles; ++i)
            Explosion->m_ParticleLocations[i] += Explosion->m_ParticleVelocities[i] * DeltaTime;
    }
}

//----------------------------------------------------------------------------------
// Spawn effects
//----------------------------------------------------------------------------------
void SpawnSpawnEffect(const Vector& Location)
{
    SEntity* SpawnEffect = ChooseSpawnEffectSlot();
    if (!SpawnEffect)
        return;   // an empty pool, already reported

    SpawnEffect->m_Timer       = kSpawnEffectLifetime;
    SpawnEffect->m_Dead        = false;
    SpawnEffect->m_Location    = Location;
    SpawnEffect->m_Orientation = g_Player.m_Orientation;

    g_AudioSystem->Play(g_SpawnSound, Location);
}

void TickSpawnEffects(float DeltaTime)
{
    for (unsigned int Slot = 0; Slot < kNumSpawnEffects; ++Slot)
    {
        SEntity* SpawnEffect = &g_SpawnEffects[Slot];
        ASSERT(SpawnEffect->m_Type == SEntity::EET_SpawnEffect);
        if (SpawnEffect->m_Dead)
            continue;

        SpawnEffect->m_Timer -= DeltaTime;
        if (SpawnEffect->m_Timer <= 0.0f)
            SpawnEffect->m_Dead = true;
    }
}
