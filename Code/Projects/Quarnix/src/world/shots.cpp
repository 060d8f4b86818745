// shots -- every projectile of the game: firing, flight, the hit test along each tick's path, and
// what a hit does.
//
// A shot tests the whole segment it covered in a tick, not only where it ends, so a fast tick
// cannot step over a target. The walk over targets goes on after a hit, even when the hit used the
// shot up: a shot whose path crosses two targets in one tick hits both. Enemy shots hit every
// ship, boss and the player except their own shooter; the player's shots pass through their
// targets only when fired with power.
#include "shots.h"

#include "effects.h"
#include "engineassert.h"
#include "entities.h"
#include "player.h"
#include "waves.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const float  kShotSpeed    = 8.0f;                    // units per second
// Seconds, so an unused shot travels 12 units.
static const float  kShotLifetime = 1.5f;
// An explosion sits this far below the wreck.
static const Vector kExplosionDrop(0.0f, 0.0f, 0.5f);
// Yaw of the side shots of a spread volley (25 degrees).
static const float  kSpreadAngle  = 0.43633232f;

//----------------------------------------------------------------------------------
// Firing
//----------------------------------------------------------------------------------
// A reused slot simply jumps to its new start; its old flight ends without any effect.
void SpawnShot(const Vector& Location, const Vector& Orientation, SEntity* pOwner)
{
    SEntity* Shot = ChooseShotSlot();
    if (!Shot)
        return;   // an empty pool, already reported

    Shot->m_Timer       = kShotLifetime;
    Shot->m_Dead        = false;
    Shot->m_Location    = Location;
    Shot->m_Orientation = Orientation;
    Shot->m_Owner       = pOwner;
    Shot->m_Piercing    = pOwner && pOwner->m_Type == SEntity::EET_Player && g_HasPower;
}

// The straight shot first, then the left and the right one: the slot order of a volley.
void FireVolley(SEntity& Shooter, bool Spread)
{
    SpawnShot(Shooter.m_Location, Shooter.m_Orientation, &Shooter);
    if (!Spread)
        return;

    Vector LeftOrientation = Shooter.m_Orientation;
    LeftOrientation.z += kSpreadAngle;
    SpawnShot(Shooter.m_Location, LeftOrientation, &Shooter);

    Vector RightOrientation = Shooter.m_Orientation;
    RightOrientation.z -= kSpreadAngle;
    SpawnShot(Shooter.m_Location, RightOrientation, &Shooter);
}

//----------------------------------------------------------------------------------
// Flight
//----------------------------------------------------------------------------------
void TickShots(float DeltaTime)
{
    for (unsigned int Slot = 0; Slot < kNumShots; ++Slot)
    {
        SEntity* Shot = &g_Shots[Slot];
        ASSERT(Shot->m_Type == SEntity::EET_Shot);
        if (!Shot->m_Dead)
            TickShot(*Shot, DeltaTime);
    }
}

static bool IsShotTarget(const SEntity& Entity)
{
    return Entity.m_Type == SEntity::EET_Ship || Entity.m_Type == SEntity::EET_Boss ||
           Entity.m_Type == SEntity::EET_Player;
}

static bool IsEnemy(const SEntity* pEntity)
{
    return pEntity && (pEntity->m_Type == SEntity::EET_Ship || pEntity->m_Type == SEntity::EET_Boss);
}

// The player's tally for the result at the end of a game: every enemy hit is destroyed.
static void CountDestroyed(const SEntity& Target)
{
    if (Target.m_Type == SEntity::EET_Ship)
        ++g_ShipsDestroyed;
    else if (Target.m_Type == SEntity::EET_Boss)
        ++g_BossesDestroyed;
}

// The cheap tests come first, so only live targets cost a sphere test.
static void TestHit(SEntity& Shot, SEntity& Target, const Vector& Start, const Vector& End)
{
    if (&Target == Shot.m_Owner || Target.m_Dead || !IsShotTarget(Target))
        return;
    if (!IntersectSegmentSphere(Start, End, Target.m_Location, Target.m_Radius + Shot.m_Radius))
        return;

    HitEntity(Target);
    if (Shot.m_Owner && Shot.m_Owner->m_Type == SEntity::EET_Player)
        CountDestroyed(Target);
    if (IsEnemy(Shot.m_Owner) || !Shot.m_Piercing)
        Shot.m_Dead = true;
}

// Only ships, bosses and the player can be hit, so the targets are visited straight from their
// pools, in the order the registry holds them: ships by slot, then bosses, then the player. The
// shot still moves and hits in the tick that ends its life.
void TickShot(SEntity& Shot, float DeltaTime)
{
    Shot.m_Timer -= DeltaTime;
    if (Shot.m_Timer <= 0.0f)
        Shot.m_Dead = true;

    const Vector Forward = GetForwardFromAngles(Shot.m_Orientation);
    const Vector Start   = Shot.m_Location;
    const Vector End     = Shot.m_Location + Forward * kShotSpeed * DeltaTime;
    Shot.m_Location      = End;

    for (unsigned int Slot = 0; Slot < kNumShips; ++Slot)
        TestHit(Shot, g_Ships[Slot], Start, End);
    for (unsigned int Slot = 0; Slot < kNumBosses; ++Slot)
        TestHit(Shot, g_Bosses[Slot], Start, End);
    TestHit(Shot, g_Player, Start, End);
}

//----------------------------------------------------------------------------------
// Hits
//----------------------------------------------------------------------------------
// Enemies have no hit points: one hit destroys any ship or boss.
void HitEntity(SEntity& Target)
{
    switch (Target.m_Type)
    {
    case SEntity::EET_Ship:
    case SEntity::EET_Boss:
        SpawnExplosion(Target.m_Location - kExplosionDrop);
        Target.m_Dead = true;
        break;
    case SEntity::EET_Player:
        HitPlayer();
        break;
    default:
        break;
    }
}
