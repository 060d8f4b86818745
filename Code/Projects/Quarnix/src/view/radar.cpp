// radar -- the radar in the top-right corner: a blip for every power-up, enemy and shot around the
// player, turned so that the player's heading points up.
#include "radar.h"

#include "asciirenderer.h"
#include "colors.h"
#include "entities.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// The radar: an 11 x 11 frame in the top-right corner around a 9 x 9 face.
static const int           kRadarFrameColumn = 69;
static const int           kRadarFrameRow    = 0;
static const int           kRadarFrameSize   = 11;
// First column and row of the face, counted inside the frame.
static const int           kRadarFaceFirst   = 1;
static const int           kRadarFaceSize    = 9;
static const int           kRadarCentreColumn = 74;
static const int           kRadarCentreRow    = 5;
// Offsets beyond this many cells are far off the radar; clamped before the integer conversion.
static const float         kRadarCellLimit   = 1000.0f;

//----------------------------------------------------------------------------------
// Drawing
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
    g_Renderer.FillRect('O', kAttrRadarFrame, kRadarFrameColumn, kRadarFrameRow, kRadarFrameSize, kRadarFrameSize);
    g_Renderer.FillRect(' ', kAttrBlank, kRadarFrameColumn + kRadarFaceFirst, kRadarFrameRow + kRadarFaceFirst,
                        kRadarFaceSize, kRadarFaceSize);

    const Matrix ToRadar = GetRadarMatrix();
    DrawBlip(ToRadar, g_PUpHeal, '+', kAttrBlipHeal);
    DrawBlip(ToRadar, g_PUpPower, '^', kAttrBlipPower);
    DrawBlip(ToRadar, g_PUpSpread, 'V', kAttrBlipSpread);
    for (unsigned int Slot = 0; Slot < kNumShips; ++Slot)
        DrawBlip(ToRadar, g_Ships[Slot], 'X', kAttrBlipShip);
    for (unsigned int Slot = 0; Slot < kNumBosses; ++Slot)
        DrawBlip(ToRadar, g_Bosses[Slot], 'X', kAttrBlipBoss);
    for (unsigned int Slot = 0; Slot < kNumShots; ++Slot)
        DrawBlip(ToRadar, g_Shots[Slot], '*', kAttrBlipShot);

    g_Renderer.SetChar('O', kAttrRadarFrame, kRadarCentreColumn, kRadarCentreRow);
}
