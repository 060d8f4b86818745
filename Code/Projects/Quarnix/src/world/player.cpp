// player -- the cockpit: moving, turning and firing, power-up pick-ups, damage, and the radar.
//
// The camera sits in the cockpit, so the player is a position and a heading on the ground plane:
// only the yaw ever changes and the height stays 0.5. The yaw is never wrapped; nothing compares
// yaw values. Damage is shown by the two crack entities: none, one or both shown, and the third
// hit kills.
#include "player.h"

#include "asciirenderer.h"
#include "camera.h"
#include "content.h"
#include "entities.h"
#include "iaudiosystem.h"
#include "keyboard.h"
#include "game.h"
#include "shots.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const float kMoveSpeed   = 3.5f;          // units per second, forward, back and sideways
static const float kTurnRate    = 2.5f;          // radians per second

// The radar: an 11 x 11 frame in the top-right corner around a 9 x 9 face.
static const int           kRadarFrameColumn = 69;
static const int           kRadarFrameRow    = 0;
static const int           kRadarFrameSize   = 11;
static const int           kRadarFaceFirst   = 1;    // first column and row of the face, counted inside the frame
static const int           kRadarFaceSize    = 9;
static const int           kRadarCentreColumn = 74;
static const int           kRadarCentreRow    = 5;
static const float         kRadarCellLimit   = 1000.0f;   // offsets beyond this many cells are far off the radar; clamped before the integer conversion
static const unsigned char kRadarFrameColor  = 42;        // bright green on green
static const unsigned char kHealBlipColor    = 13;        // bright magenta
static const unsigned char kPowerBlipColor   = 10;        // bright green
static const unsigned char kSpreadBlipColor  = 9;         // bright blue
static const unsigned char kShipBlipColor    = 12;        // bright red
static const unsigned char kBossBlipColor    = 14;        // yellow
static const unsigned char kShotBlipColor    = 142;       // yellow on dark grey

static const Vector kSoundAtListener(0.0f, 0.0f, 0.0f);   // where the cockpit's own sounds play

//----------------------------------------------------------------------------------
// Update
//----------------------------------------------------------------------------------
// One volley per key press, with no other rate limit.
static void FirePlayerVolley()
{
    g_AudioSystem->Play(g_HasPower ? g_PowerShotSound : g_CockpitShotSound, kSoundAtListener);
    FireVolley(g_Player, g_HasSpread);
}

// The camera has not moved yet this frame, so the listener trails the player by one frame.
static void UpdateListener()
{
    SAudioListener Listener;
    Listener.m_Location = g_Camera.m_Location;
    GetAxesFromAngles(g_Camera.m_Orientation, Listener.m_Right, Listener.m_Forward, Listener.m_Up);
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

// A dead player does nothing at all: the camera stays where the player died. Movement uses the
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

    g_Camera.m_Location    = g_Player.m_Location;
    g_Camera.m_Orientation = g_Player.m_Orientation;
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

//----------------------------------------------------------------------------------
// Radar
//----------------------------------------------------------------------------------
Matrix GetRadarMatrix()
{
    return Matrix::CreateRotationMatrix(-g_Player.m_Orientation);
}

// Truncation towards zero makes the centre column and row twice as wide as the others.
static int TruncateRadarOffset(float Offset)
{
    if (!(Offset > -kRadarCellLimit))   // NaN lands here too
        return -static_cast<int>(kRadarCellLimit);
    if (Offset > kRadarCellLimit)
        return static_cast<int>(kRadarCellLimit);
    return static_cast<int>(Offset);
}

SRadarCell ProjectToRadar(const Matrix& ToRadar, const Vector& Location)
{
    const Vector Offset = ToRadar.TransformPoint(Location - g_Player.m_Location);
    const float  X      = Offset.x * 0.5f + 0.5f;
    const float  Y      = -Offset.y * 0.5f + 0.5f;
    SRadarCell   Cell;
    Cell.m_Column = kRadarCentreColumn + TruncateRadarOffset(X);
    Cell.m_Row    = kRadarCentreRow + TruncateRadarOffset(Y);
    return Cell;
}

// A blip off the face is left out, not clamped to the edge.
static void DrawBlip(const Matrix& ToRadar, const SEntity& Entity, char Character, unsigned char Color)
{
    if (Entity.m_Dead)
        return;
    const SRadarCell Cell = ProjectToRadar(ToRadar, Entity.m_Location);
    const int FaceColumn = kRadarFrameColumn + kRadarFaceFirst;
    const int FaceRow    = kRadarFrameRow + kRadarFaceFirst;
    if (Cell.m_Column < FaceColumn || Cell.m_Column >= FaceColumn + kRadarFaceSize)
        return;
    if (Cell.m_Row < FaceRow || Cell.m_Row >= FaceRow + kRadarFaceSize)
        return;
    g_Renderer.SetChar(Character, Color, Cell.m_Column, Cell.m_Row);
}

// Later blips cover earlier ones: shots hide ships, and the player marker hides the centre.
void DrawRadar()
{
    g_Renderer.FillRect('O', kRadarFrameColor, kRadarFrameColumn, kRadarFrameRow, kRadarFrameSize, kRadarFrameSize);
    g_Renderer.FillRect(' ', 0, kRadarFrameColumn + kRadarFaceFirst, kRadarFrameRow + kRadarFaceFirst,
                        kRadarFaceSize, kRadarFaceSize);

    const Matrix ToRadar = GetRadarMatrix();
    DrawBlip(ToRadar, g_PUpHeal, '+', kHealBlipColor);
    DrawBlip(ToRadar, g_PUpPower, '^', kPowerBlipColor);
    DrawBlip(ToRadar, g_PUpSpread, 'V', kSpreadBlipColor);
    for (unsigned int Slot = 0; Slot < kNumShips; ++Slot)
        DrawBlip(ToRadar, g_Ships[Slot], 'X', kShipBlipColor);
    for (unsigned int Slot = 0; Slot < kNumBosses; ++Slot)
        DrawBlip(ToRadar, g_Bosses[Slot], 'X', kBossBlipColor);
    for (unsigned int Slot = 0; Slot < kNumShots; ++Slot)
        DrawBlip(ToRadar, g_Shots[Slot], '*', kShotBlipColor);

    g_Renderer.SetChar('O', kRadarFrameColor, kRadarCentreColumn, kRadarCentreRow);
}
