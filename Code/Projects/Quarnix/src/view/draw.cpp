// draw -- the wireframe drawing of entities: the cell mapping, meshes, lines and explosion debris.
#include "draw.h"

#include "asciirenderer.h"
#include "camera.h"
#include "colors.h"
#include "engineassert.h"

#include <cstdint>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const float kColumnScale = 40.0f;         // half the screen width in cells
static const float kColumnOffset = 40.5f;        // screen centre column plus a half for rounding
static const float kRowScale = 12.5f;            // half the screen height in cells
static const float kRowOffset = 13.0f;           // screen centre row
// 2^31: the first float beyond a 32-bit cell coordinate.
static const float kIntRangeEnd = 2147483648.0f;
static const char  kDebrisChar = '.';

//----------------------------------------------------------------------------------
// Cell mapping
//----------------------------------------------------------------------------------
// Truncates towards zero like a plain conversion, but only where the result fits; NaN and values
// beyond 32 bits have no cell.
static bool TruncateToCell(float Value, int& Cell)
{
    if (!(Value >= -kIntRangeEnd && Value < kIntRangeEnd))
        return false;
    Cell = static_cast<int>(Value);
    return true;
}

// In front means a positive third clip component, i.e. farther than the near clip distance; a NaN
// fails the test. Every intermediate is rounded to a float, as the cell boundaries depend on it.
bool MapToCell(const Vector& Point, int& Column, int& Row)
{
    const Vector4 Clip = g_WorldViewProjection.TransformVector4(Vector4(Point, 1.0f));
    if (!(Clip.z > 0.0f))
        return false;
    const float Reciprocal = 1.0f / Clip.w;
    const float x = Clip.x * Reciprocal;
    const float y = Clip.y * Reciprocal;
    const float ColumnValue = x * kColumnScale + kColumnOffset;
    const float RowValue = kRowOffset - y * kRowScale;
    return TruncateToCell(ColumnValue, Column) && TruncateToCell(RowValue, Row);
}

//----------------------------------------------------------------------------------
// Drawing
//----------------------------------------------------------------------------------
void DrawWorld()
{
    for (Multimap<unsigned int, SEntity*>::Iterator EntityIter = g_Entities.Begin(); EntityIter != g_Entities.End(); ++EntityIter)
        DrawEntity(**EntityIter);
}

// Dead and free entities are not drawn, except the player's cockpit, which stays on screen after
// death. An entity without a mesh is reported and left undrawn.
void DrawEntity(SEntity& Entity)
{
    ASSERT(Entity.m_Mesh);
    if (!Entity.m_Mesh)
        return;
    if (Entity.m_Dead && Entity.m_Type != SEntity::EET_Player)
        return;

    SetWorldMatrix(Matrix::CreateRotationMatrix(Entity.m_Orientation) * Matrix::CreateTranslationMatrix(Entity.m_Location));
    DrawMesh(*Entity.m_Mesh);

    if (Entity.m_Type != SEntity::EET_Explosion)
        return;

    // Debris positions are in world space; each is a single dot written over the mesh.
    SetWorldMatrix(Matrix());
    for (unsigned int i = 0; i < kNumParticles; ++i)
    {
        const Vector& Particle = Entity.m_ParticleLocations[i];
        int Column;
        int Row;
        if (!MapToCell(Particle, Column, Row))
            continue;
        if (Column < 0 || Column >= g_Renderer.m_BufferSize.X || Row < 0 || Row >= g_Renderer.m_BufferSize.Y)
            continue;
        g_Renderer.SetChar(kDebrisChar, i >= kNumParticles / 2 ? kAttrDebrisFar : kAttrDebrisNear, Column, Row);
    }
}

void DrawMesh(const SMesh& Mesh)
{
    for (unsigned int i = 0; i < Mesh.m_Chars.Size(); ++i)
    {
        const Vector& Start = Mesh.m_Vertices[2 * i];
        const Vector& End = Mesh.m_Vertices[2 * i + 1];
        int StartColumn;
        int StartRow;
        int EndColumn;
        int EndRow;
        if (!MapToCell(Start, StartColumn, StartRow) || !MapToCell(End, EndColumn, EndRow))
            continue;
        DrawLine(StartColumn, StartRow, EndColumn, EndRow, static_cast<char>(Mesh.m_Chars[i]), Mesh.m_Colors[i]);
    }
}

// The Bresenham walk steps the major coordinate a from a0 to a1, one cell per step, and carries
// the minor coordinate b with an error term. After k steps it has moved b by
//
//     n(k) = floor((2 k dB + dA) / (2 dA))       and holds err(k) = k dB - n(k) dA,
//
// because the walk bumps b exactly when 2 err reaches dA, keeping -dA <= 2 err < dA. So the walk
// can start at any step with exactly the state the full walk would have there. Only the steps
// whose major coordinate lies on the screen can write anything (at most a row's or a column's
// cells), so the walk enters at the first of them and leaves after the last: the same cells are
// written in the same order as by the full walk, without passing millions of off-screen cells of
// a line whose end projected far away. Deltas are 64-bit and the entry product 128-bit, so no
// 32-bit end overflows anything.
void DrawLine(int x0, int y0, int x1, int y1, char Character, unsigned char Color)
{
    // The walk writes columns 0 .. LastColumn.
    const int64_t LastColumn = g_Renderer.m_BufferSize.X - 1;
    const int64_t LastRow = g_Renderer.m_BufferSize.Y - 1;      // and rows 0 .. LastRow
    const int64_t DeltaX = x1 > x0 ? int64_t(x1) - x0 : int64_t(x0) - x1;
    const int64_t DeltaY = y1 > y0 ? int64_t(y1) - y0 : int64_t(y0) - y1;
    const bool    Steep = DeltaY > DeltaX;

    const int64_t a0 = Steep ? y0 : x0;
    const int64_t a1 = Steep ? y1 : x1;
    const int64_t b0 = Steep ? x0 : y0;
    const int64_t b1 = Steep ? x1 : y1;
    const int64_t dA = Steep ? DeltaY : DeltaX;
    const int64_t dB = Steep ? DeltaX : DeltaY;
    const int64_t StepA = a0 < a1 ? 1 : -1;
    const int64_t StepB = b0 < b1 ? 1 : -1;
    if (dA == 0)
        return;   // both ends in one cell: nothing is drawn

    // Steps k = 0 .. dA visit a = a0 + k StepA; keep those with 0 <= a <= LastA.
    const int64_t LastA = Steep ? LastRow : LastColumn;
    int64_t FirstStep = StepA > 0 ? -a0 : a0 - LastA;
    int64_t LastStep = StepA > 0 ? LastA - a0 : a0;
    if (FirstStep < 0)
        FirstStep = 0;
    if (LastStep > dA)
        LastStep = dA;
    if (FirstStep > LastStep)
        return;

    // A line that starts on screen enters at step 0, where nothing has moved yet.
    int64_t Error = 0;
    int64_t Moved = 0;
    if (FirstStep > 0)
    {
        const __int128 Covered = static_cast<__int128>(FirstStep) * dB;
        const __int128 WideMoved = (2 * Covered + dA) / (2 * static_cast<__int128>(dA));
        Error = static_cast<int64_t>(Covered - WideMoved * dA);
        Moved = static_cast<int64_t>(WideMoved);
    }
    int64_t a = a0 + FirstStep * StepA;
    int64_t b = b0 + Moved * StepB;

    // The cells are written directly, with the walk's own range test.
    SCharInfo* const pCells = g_Renderer.m_Buffer;
    const int64_t Columns = LastColumn + 1;
    const SCharInfo Cell = SCharInfo{uint8_t(Character), uint8_t(Color)};
    for (int64_t Step = FirstStep; Step <= LastStep; ++Step)
    {
        const int64_t Column = Steep ? b : a;
        const int64_t Row = Steep ? a : b;
        if (Column >= 0 && Column <= LastColumn && Row >= 0 && Row <= LastRow)
            pCells[Row * Columns + Column] = Cell;
        Error += dB;
        if (2 * Error >= dA)
        {
            b += StepB;
            Error -= dA;
        }
        a += StepA;
    }
}
