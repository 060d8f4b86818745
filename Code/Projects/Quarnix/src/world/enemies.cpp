// enemies -- ships and bosses: placed around the player, they turn towards it, close in and fire.
//
// Every live enemy runs the same pursuit each frame: turn until roughly facing the player, fly
// towards it until within close range, then hold position, line up exactly and fire whenever the
// gun is ready. Ships and bosses differ only in their numbers (the behaviour records below) and
// in the boss's fan of three shots. Enemies steer towards the player's position whether the player
// lives or not, but never fire at a dead player. Movement and turning grow with g_SpeedScale;
// reload and sound periods do not.
#include "enemies.h"

#include "effects.h"
#include "engineassert.h"
#include "entities.h"
#include "game.h"
#include "iaudiosystem.h"
#include "randomgenerator.h"
#include "shots.h"
#include "sounddefinitions.h"
#include "waves.h"
#include "wavetable.h"

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// The numbers of one kind of enemy.
struct SEnemyBehaviour
{
    float               m_MinSpawnDistance;    // from the player, units
    float               m_MaxSpawnDistance;
    // Gun ready this long after spawning and after each volley, seconds.
    float               m_ReloadTime;
    // First engine sound this long after spawning, then again every period.
    float               m_SoundPeriod;
    // Holds position within this squared distance (boundary included).
    float               m_CloseRangeSquared;
    float               m_MoveFacing;          // turns until the facing reaches this
    float               m_FireFacing;          // holding, lines up until the facing reaches this
    float               m_Speed;               // units per second at speed scale 1
    float               m_TurnRate;            // radians per second at speed scale 1
    // A volley is three shots: ahead and the spread angle to either side.
    bool                m_FiresSpread;
    bool                m_ObeysHoldFire;       // holds fire in a wave whose ships may not fire
    const SimpleString* m_pEngineSound;
};

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// The spawn flash stands on the ground below the enemy.
static const Vector kSpawnEffectDrop(0.0f, 0.0f, 0.5f);

static const SEnemyBehaviour kShipBehaviour = {
    6.0f,               // m_MinSpawnDistance
    15.0f,              // m_MaxSpawnDistance
    0.8f,               // m_ReloadTime
    1.6f,               // m_SoundPeriod
    20.25f,             // m_CloseRangeSquared: 4.5 units
    0.9f,               // m_MoveFacing: about 25.8 degrees
    0.98f,              // m_FireFacing: about 11.5 degrees
    2.0f,               // m_Speed
    1.0f,               // m_TurnRate
    false,              // m_FiresSpread
    true,               // m_ObeysHoldFire
    &g_ShipSound,       // m_pEngineSound
};

static const SEnemyBehaviour kBossBehaviour = {
    8.0f,               // m_MinSpawnDistance
    15.0f,              // m_MaxSpawnDistance
    2.0f,               // m_ReloadTime
    0.8f,               // m_SoundPeriod
    25.0f,              // m_CloseRangeSquared: 5 units
    0.8f,               // m_MoveFacing: about 36.9 degrees
    0.95f,              // m_FireFacing: about 18.2 degrees
    2.5f,               // m_Speed
    0.8f,               // m_TurnRate
    true,               // m_FiresSpread
    false,              // m_ObeysHoldFire
    &g_BossSound,       // m_pEngineSound
};

//----------------------------------------------------------------------------------
// Spawning
//----------------------------------------------------------------------------------
// The enemy appears at the player's height in a random direction, with a random heading of its
// own. The random draws come in the order direction, distance, heading.
static void SpawnEnemy(SEntity* Enemy, const SEnemyBehaviour& Behaviour)
{
    if (!Enemy)
        return;   // every slot is live: no enemy, no effect, no sound

    const Vector Direction = GetForwardFromAngles(Vector(0.0f, 0.0f, RandomFloat(-kPi, kPi)));
    const float  Distance  = RandomFloat(Behaviour.m_MinSpawnDistance, Behaviour.m_MaxSpawnDistance);
    const Vector Location  = g_Player.m_Location + Direction * Distance;

    Enemy->m_Dead          = false;
    Enemy->m_Location      = Location;
    Enemy->m_Orientation.z = RandomFloat(-kPi, kPi);
    Enemy->m_Timer         = Behaviour.m_ReloadTime;
    Enemy->m_SoundTimer    = Behaviour.m_SoundPeriod;

    SpawnSpawnEffect(Location - kSpawnEffectDrop);
}

void SpawnShip()
{
    SpawnEnemy(ChooseShipSlot(), kShipBehaviour);
}

void SpawnBoss()
{
    SpawnEnemy(ChooseBossSlot(), kBossBehaviour);
}

//----------------------------------------------------------------------------------
// Update
//----------------------------------------------------------------------------------
void TickShips(float DeltaTime)
{
    for (unsigned int Slot = 0; Slot < kNumShips; ++Slot)
    {
        SEntity* Ship = &g_Ships[Slot];
        ASSERT(Ship->m_Type == SEntity::EET_Ship);
        if (!Ship->m_Dead)
            TickShip(*Ship, DeltaTime);
    }
}

void TickBosses(float DeltaTime)
{
    for (unsigned int Slot = 0; Slot < kNumBosses; ++Slot)
    {
        SEntity* Boss = &g_Bosses[Slot];
        ASSERT(Boss->m_Type == SEntity::EET_Boss);
        if (!Boss->m_Dead)
            TickBoss(*Boss, DeltaTime);
    }
}

// With the player to the right (side > 0) the enemy turns right, otherwise left; a player exactly
// at the enemy's position gives side 0, so the enemy turns left.
static void TurnEnemy(SEntity& Enemy, const SEnemyBehaviour& Behaviour, float Side, float DeltaTime)
{
    if (Side > 0.0f)
        Enemy.m_Orientation.z -= Behaviour.m_TurnRate * DeltaTime * g_SpeedScale;
    else
        Enemy.m_Orientation.z += Behaviour.m_TurnRate * DeltaTime * g_SpeedScale;
}

static void FireEnemyVolley(SEntity& Enemy, const SEnemyBehaviour& Behaviour)
{
    g_AudioSystem->Play(g_ShipShotSound, Enemy.m_Location);
    FireVolley(Enemy, Behaviour.m_FiresSpread);
    Enemy.m_Timer = Behaviour.m_ReloadTime;
}

static bool MayFire(const SEntity& Enemy, const SEnemyBehaviour& Behaviour)
{
    if (Enemy.m_Timer > 0.0f || g_Player.m_Dead)
        return false;
    if (Behaviour.m_ObeysHoldFire && !(g_CurrentWave && g_CurrentWave->m_ShipsFire))
        return false;
    return true;
}

// The facing thresholds pass at equality, the close range includes its boundary, and the gun and
// the engine sound go off at exactly 0. An enemy never moves in a frame in which it turns, and a
// lined-up enemy holds still even while reloading.
static void TickEnemy(SEntity& Enemy, const SEnemyBehaviour& Behaviour, float DeltaTime)
{
    const Vector ToPlayer       = g_Player.m_Location - Enemy.m_Location;
    const Vector DirToPlayer    = ToPlayer.GetFastNormalized();
    const Vector Forward        = GetForwardFromAngles(Enemy.m_Orientation);
    const Vector Right          = Forward.Cross(kWorldUp);
    const float  Facing         = Forward.Dot(DirToPlayer);
    const float  Side           = Right.Dot(DirToPlayer);
    const bool   Close          = ToPlayer.LengthSquared() <= Behaviour.m_CloseRangeSquared;

    if (Enemy.m_Timer > 0.0f)
        Enemy.m_Timer -= DeltaTime;

    Enemy.m_SoundTimer -= DeltaTime;
    if (Enemy.m_SoundTimer <= 0.0f)
    {
        Enemy.m_SoundTimer = Behaviour.m_SoundPeriod;
        g_AudioSystem->Play(*Behaviour.m_pEngineSound, Enemy.m_Location);
    }

    if (Facing < Behaviour.m_MoveFacing)
        TurnEnemy(Enemy, Behaviour, Side, DeltaTime);
    else if (!Close)
        Enemy.m_Location += Forward * Behaviour.m_Speed * DeltaTime * g_SpeedScale;
    else if (Facing < Behaviour.m_FireFacing)
        TurnEnemy(Enemy, Behaviour, Side, DeltaTime);
    else if (MayFire(Enemy, Behaviour))
        FireEnemyVolley(Enemy, Behaviour);
}

void TickShip(SEntity& Ship, float DeltaTime)
{
    TickEnemy(Ship, kShipBehaviour, DeltaTime);
}

void TickBoss(SEntity& Boss, float DeltaTime)
{
    TickEnemy(Boss, kBossBehaviour, DeltaTime);
}
