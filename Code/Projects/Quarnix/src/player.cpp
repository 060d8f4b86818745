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
static const float MOVE_SPEED   = 3.5f;          // units per second, forward, back and sideways
static const float TURN_RATE    = 2.5f;          // radians per second

// The radar: an 11 x 11 frame in the top-right corner around a 9 x 9 face.
static const int           RADAR_FRAME_COLUMN = 69;
static const int           RADAR_FRAME_ROW    = 0;
static const int           RADAR_FRAME_SIZE   = 11;
static const int           RADAR_FACE_FIRST   = 1;    // first column and row of the face, counted inside the frame
static const int           RADAR_FACE_SIZE    = 9;
static const int           RADAR_CENTRE_COLUMN = 74;
static const int           RADAR_CENTRE_ROW    = 5;
static const float         RADAR_CELL_LIMIT   = 1000.0f;   // offsets beyond this many cells are far off the radar; clamped before the integer conversion
static const unsigned char RADAR_FRAME_COLOR  = 42;        // bright green on green
static const unsigned char HEAL_BLIP_COLOR    = 13;        // bright magenta
static const unsigned char POWER_BLIP_COLOR   = 10;        // bright green
static const unsigned char SPREAD_BLIP_COLOR  = 9;         // bright blue
static const unsigned char SHIP_BLIP_COLOR    = 12;        // bright red
static const unsigned char BOSS_BLIP_COLOR    = 14;        // yellow
static const unsigned char SHOT_BLIP_COLOR    = 142;       // yellow on dark grey

static const Vector SOUND_AT_LISTENER(0.0f, 0.0f, 0.0f);   // where the cockpit's own sounds play

//----------------------------------------------------------------------------------
// Update
//----------------------------------------------------------------------------------
// One volley per key press, with no other rate limit.
static void FirePlayerVolley()
{
    g_AudioSystem->Play(g_HasPower ? g_PowerShotSound : g_CockpitShotSound, SOUND_AT_LISTENER);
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
        g_AudioSystem->Play(g_PUpSound, SOUND_AT_LISTENER);
    }

    if (!g_HasSpread && !g_PUpSpread.m_Dead && IsTouchingPlayer(g_PUpSpread))
    {
        g_PUpSpread.m_Dead = true;
        g_HasSpread = true;
        g_AudioSystem->Play(g_PUpSound, SOUND_AT_LISTENER);
    }

    if (!g_HasPower && !g_PUpPower.m_Dead && IsTouchingPlayer(g_PUpPower))
    {
        g_PUpPower.m_Dead = true;
        g_HasPower = true;
        g_AudioSystem->Play(g_PUpSound, SOUND_AT_LISTENER);
    }
}

// A dead player does nothing at all: the camera stays where the player died. Movement uses the
// heading from before this frame's turn.
void TickPlayer(float DeltaTime)
{
    if (g_Player.m_Dead)
        return;

    const Vector Forward = GetForwardFromAngles(g_Player.m_Orientation);
    const Vector Right   = Forward.Cross(WORLD_UP);

    if (g_Keyboard.IsHigh(EVK_W) || g_Keyboard.IsHigh(EVK_Up))
        g_Player.m_Location += Forward * MOVE_SPEED * DeltaTime;
    if (g_Keyboard.IsHigh(EVK_S) || g_Keyboard.IsHigh(EVK_Down))
        g_Player.m_Location -= Forward * MOVE_SPEED * DeltaTime;
    if (g_Keyboard.IsHigh(EVK_D))
        g_Player.m_Location += Right * MOVE_SPEED * DeltaTime;
    if (g_Keyboard.IsHigh(EVK_A))
        g_Player.m_Location -= Right * MOVE_SPEED * DeltaTime;

    if (g_Keyboard.IsHigh(EVK_Q) || g_Keyboard.IsHigh(EVK_Left))
        g_Player.m_Orientation.z += TURN_RATE * DeltaTime;
    if (g_Keyboard.IsHigh(EVK_E) || g_Keyboard.IsHigh(EVK_Right))
        g_Player.m_Orientation.z -= TURN_RATE * DeltaTime;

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

    g_AudioSystem->Play(g_HitSound, SOUND_AT_LISTENER);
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
    if (!(Offset > -RADAR_CELL_LIMIT))   // NaN lands here too
        return -static_cast<int>(RADAR_CELL_LIMIT);
    if (Offset > RADAR_CELL_LIMIT)
        return static_cast<int>(RADAR_CELL_LIMIT);
    return static_cast<int>(Offset);
}

SRadarCell ProjectToRadar(const Matrix& ToRadar, const Vector& Location)
{
    const Vector Offset = ToRadar.TransformPoint(Location - g_Player.m_Location);
    const float  X      = Offset.x * 0.5f + 0.5f;
    const float  Y      = -Offset.y * 0.5f + 0.5f;
    SRadarCell   Cell;
    Cell.m_Column = RADAR_CENTRE_COLUMN + TruncateRadarOffset(X);
    Cell.m_Row    = RADAR_CENTRE_ROW + TruncateRadarOffset(Y);
    return Cell;
}

// A blip off the face is left out, not clamped to the edge.
static void DrawBlip(const Matrix& ToRadar, const SEntity& Entity, char Character, unsigned char Color)
{
    if (Entity.m_Dead)
        return;
    const SRadarCell Cell = ProjectToRadar(ToRadar, Entity.m_Location);
    const int FaceColumn = RADAR_FRAME_COLUMN + RADAR_FACE_FIRST;
    const int FaceRow    = RADAR_FRAME_ROW + RADAR_FACE_FIRST;
    if (Cell.m_Column < FaceColumn || Cell.m_Column >= FaceColumn + RADAR_FACE_SIZE)
        return;
    if (Cell.m_Row < FaceRow || Cell.m_Row >= FaceRow + RADAR_FACE_SIZE)
        return;
    g_Renderer.SetChar(Character, Color, Cell.m_Column, Cell.m_Row);
}

// Later blips cover earlier ones: shots hide ships, and the player marker hides the centre.
void DrawRadar()
{
    g_Renderer.FillRect('O', RADAR_FRAME_COLOR, RADAR_FRAME_COLUMN, RADAR_FRAME_ROW, RADAR_FRAME_SIZE, RADAR_FRAME_SIZE);
    g_Renderer.FillRect(' ', 0, RADAR_FRAME_COLUMN + RADAR_FACE_FIRST, RADAR_FRAME_ROW + RADAR_FACE_FIRST,
                        RADAR_FACE_SIZE, RADAR_FACE_SIZE);

    const Matrix ToRadar = GetRadarMatrix();
    DrawBlip(ToRadar, g_PUpHeal, '+', HEAL_BLIP_COLOR);
    DrawBlip(ToRadar, g_PUpPower, '^', POWER_BLIP_COLOR);
    DrawBlip(ToRadar, g_PUpSpread, 'V', SPREAD_BLIP_COLOR);
    for (unsigned int Slot = 0; Slot < NUM_SHIPS; ++Slot)
        DrawBlip(ToRadar, g_Ships[Slot], 'X', SHIP_BLIP_COLOR);
    for (unsigned int Slot = 0; Slot < NUM_BOSSES; ++Slot)
        DrawBlip(ToRadar, g_Bosses[Slot], 'X', BOSS_BLIP_COLOR);
    for (unsigned int Slot = 0; Slot < NUM_SHOTS; ++Slot)
        DrawBlip(ToRadar, g_Shots[Slot], '*', SHOT_BLIP_COLOR);

    g_Renderer.SetChar('O', RADAR_FRAME_COLOR, RADAR_CENTRE_COLUMN, RADAR_CENTRE_ROW);
}
