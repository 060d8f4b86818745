// randomgenerator -- the process-wide Mersenne Twister (MT19937, 1998 seeding).
#include "randomgenerator.h"

#include "engineassert.h"

// MT19937 parameters.
static const uint32_t kShiftOffset = 397;
static const uint32_t kMatrixA = 0x9908B0DFu;
static const uint32_t kUpperMask = 0x80000000u;
static const uint32_t kLowerMask = 0x7FFFFFFFu;
static const uint32_t kSeedMultiplier = 69069;

// Number of float steps: a draw from 0 to kFloatSteps divided by kFloatSteps.
static const uint32_t kFloatSteps = 10000000;

static RandomGenerator g_RandomGenerator;

// The 1998 seeding: a linear congruential sequence, modulo 2^32 through unsigned wrap-around.
void RandomGenerator::Seed(uint32_t SeedValue)
{
    m_State[0] = SeedValue;
    for (uint32_t i = 1; i < kStateSize; ++i)
        m_State[i] = kSeedMultiplier * m_State[i - 1];
    m_Index = kStateSize;
}

uint32_t RandomGenerator::DrawUInt(uint32_t Range)
{
    ASSERTDESC(Range >= 1, "RandomUInt needs a range of at least 1");

    if (m_Index >= kStateSize)
    {
        if (m_Index == kUnseeded)
            Seed(kDefaultSeed);
        Refresh();
        m_Index = 0;
    }

    uint32_t Y = m_State[m_Index++];
    Y ^= Y >> 11;
    Y ^= (Y << 7) & 0x9D2C5680u;
    Y ^= (Y << 15) & 0xEFC60000u;
    Y ^= Y >> 18;

    // The word is still drawn so the sequence stays in step after a reported bad range.
    if (Range == 0)
        return 0;
    return Y % Range;
}

// Words already refreshed in this pass are read as refreshed: word k + 1 and word k + 397 wrap
// around to the start for the last words.
void RandomGenerator::Refresh()
{
    for (uint32_t k = 0; k < kStateSize; ++k)
    {
        const uint32_t Y = (m_State[k] & kUpperMask) | (m_State[(k + 1) % kStateSize] & kLowerMask);
        m_State[k] = m_State[(k + kShiftOffset) % kStateSize] ^ (Y >> 1) ^ ((Y & 1u) ? kMatrixA : 0u);
    }
}

void SeedRandom(uint32_t Seed)
{
    g_RandomGenerator.Seed(Seed);
}

uint32_t RandomUInt(uint32_t Range)
{
    return g_RandomGenerator.DrawUInt(Range);
}

// The fraction and the blend are taken in double precision; only the span Hi - Lo is a float.
float RandomFloat(float Lo, float Hi)
{
    const double Fraction = static_cast<double>(RandomUInt(kFloatSteps + 1)) / kFloatSteps;
    const float Span = Hi - Lo;
    return static_cast<float>(Lo + Fraction * Span);
}

Vector RandomVector(const Vector& Lo, const Vector& Hi)
{
    Vector Result;
    Result.z = RandomFloat(Lo.z, Hi.z);
    Result.y = RandomFloat(Lo.y, Hi.y);
    Result.x = RandomFloat(Lo.x, Hi.x);
    return Result;
}
