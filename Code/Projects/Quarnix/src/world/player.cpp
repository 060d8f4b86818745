// player -- the cockpit: moving, turning and firing, power-up pick-ups, and damage.
//
// The eye sits in the cockpit, so the player is a position and a heading on the ground plane:
// only the yaw ever changes and the height stays 0.5. The yaw is never wrapped; nothing compares
// yaw values. Damage is shown by the two crack entities: none, one or both shown, and the third
// hit kills.
#include "player.h"

#include "entities.h"
#include "game.h"
#include "iaudiosystem.h"
#include "keyboard.h"
#include "shots.h"
#include "sounddefinitions.h"
#include "waves.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const float kMoveSpeed   = 3.5f;          // units per second, forward, back and sideways
static const float kTurnRate    = 2.5f;          // radians per second

static const Vector kSoundAtListener(0.0f, 0.0f, 0.0f);   // where the cockpit's own sounds play

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
SPose g_Ear;

//----------------------------------------------------------------------------------
// Update
//----------------------------------------------------------------------------------
// One volley per key press, with no other rate limit.
static void FirePlayerVolley()
{
    g_AudioSystem->Play(g_HasPower ? g_PowerShotSound : g_CockpitShotSound, kSoundAtListener);
    FireVolley(g_Player, g_HasSpread);
}

// The ear has not followed the player yet this frame, so the listener trails it by one frame.
static void UpdateListener()
{
    SAudioListener Listener;
    Listener.m_Location = g_Ear.m_Location;
    GetAxesFromAngles(g_Ear.m_Orientation, Listener.m_Right, Listener.m_Forward, Listener.m_Up);
    g_AudioSystem->SetListener(Listener);
}

// The radii enter as a sum of squares, not as the square of their sum: with both radii 1.0 a
// power-up is touched within about 1.414 units.
static bool IsTouchingPlayer(const SEntity& PowerUp)
{
    const float DistanceSquared = (PowerUp.m_Location - g_Player.m_Location).LengthSquared();
    return DistanceSquared < g_Player.m_Radius * g_Player.m_Radius + PowerUp.m_Radius * PowerUp.m_Radius;
}

// A power-up that cannot be used yet (heal at full health, spread or power already active) stays
// on the field for later.
static void PickUpPowerUps()
{
    if (!g_Crack1.m_Dead && !g_PUpHeal.m_Dead && IsTouchingPlayer(g_PUpHeal))
    {
        if (!g_Crack2.m_Dead)
            g_Crack2.m_Dead = true;
        else
            g_Crack1.m_Dead = true;
        g_PUpHeal.m_Dead = true;
        g_AudioSystem->Play(g_PUpSound, kSoundAtListener);
    }

    if (!g_HasSpread && !g_PUpSpread.m_Dead && IsTouchingPlayer(g_PUpSpread))
    {
        g_PUpSpread.m_Dead = true;
        g_HasSpread = true;
        g_AudioSystem->Play(g_PUpSound, kSoundAtListener);
    }

    if (!g_HasPower && !g_PUpPower.m_Dead && IsTouchingPlayer(g_PUpPower))
    {
        g_PUpPower.m_Dead = true;
        g_HasPower = true;
        g_AudioSystem->Play(g_PUpSound, kSoundAtListener);
    }
}

// A dead player does nothing at all: the ear stays where the player died. Movement uses the
// heading from before this frame's turn.
void TickPlayer(float DeltaTime)
{
    if (g_Player.m_Dead)
        return;

    const Vector Forward = GetForwardFromAngles(g_Player.m_Orientation);
    const Vector Right   = Forward.Cross(kWorldUp);

    if (g_Keyboard.IsHigh(EVK_W) || g_Keyboard.IsHigh(EVK_Up))
        g_Player.m_Location += Forward * kMoveSpeed * DeltaTime;
    if (g_Keyboard.IsHigh(EVK_S) || g_Keyboard.IsHigh(EVK_Down))
        g_Player.m_Location -= Forward * kMoveSpeed * DeltaTime;
    if (g_Keyboard.IsHigh(EVK_D))
        g_Player.m_Location += Right * kMoveSpeed * DeltaTime;
    if (g_Keyboard.IsHigh(EVK_A))
        g_Player.m_Location -= Right * kMoveSpeed * DeltaTime;

    if (g_Keyboard.IsHigh(EVK_Q) || g_Keyboard.IsHigh(EVK_Left))
        g_Player.m_Orientation.z += kTurnRate * DeltaTime;
    if (g_Keyboard.IsHigh(EVK_E) || g_Keyboard.IsHigh(EVK_Right))
        g_Player.m_Orientation.z -= kTurnRate * DeltaTime;

    if (g_Keyboard.OnRise(EVK_Space) || g_Keyboard.OnRise(EVK_Control))
        FirePlayerVolley();

    UpdateListener();
    PickUpPowerUps();

    g_Ear.m_Location       = g_Player.m_Location;
    g_Ear.m_Orientation    = g_Player.m_Orientation;
    g_Crack1.m_Location    = g_Player.m_Location;
    g_Crack1.m_Orientation = g_Player.m_Orientation;
    g_Crack2.m_Location    = g_Player.m_Location;
    g_Crack2.m_Orientation = g_Player.m_Orientation;
}

//----------------------------------------------------------------------------------
// Damage
//----------------------------------------------------------------------------------
void HitPlayer()
{
    g_HasSpread = false;
    g_HasPower  = false;

    if (g_Crack1.m_Dead)
        g_Crack1.m_Dead = false;
    else if (g_Crack2.m_Dead)
        g_Crack2.m_Dead = false;
    else
        g_Player.m_Dead = true;

    g_AudioSystem->Play(g_HitSound, kSoundAtListener);
}
