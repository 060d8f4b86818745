// randomgeneratortests -- the Mersenne Twister with its 1998 seeding, integer, float and vector
// draws.
#include "randomgenerator.h"

#include "checkcapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

namespace
{

const uint32_t kGameRange = 10000001;
const uint32_t kFullRange = 0xFFFFFFFFu;

// The standard library's MT19937 loaded with the state our seeding produces, as an independent
// reference for the twist and the tempering.
std::mt19937 MakeReference(uint32_t Seed)
{
    std::stringstream State;
    uint32_t Word = Seed;
    for (int i = 0; i < 624; ++i)
    {
        State << Word << ' ';
        Word = 69069u * Word;
    }
    State << 624;
    std::mt19937 Reference;
    State >> Reference;
    return Reference;
}

void SkipDraws(long Count)
{
    for (long i = 0; i < Count; ++i)
        RandomUInt(kGameRange);
}

} // namespace

// A generator never seeded seeds itself with 4357: the first tempered words and the game's draws
// of the published reference sequence.
TEST(RandomGenerator, UnseededDrawsAsSeed4357)
{
    RandomGenerator Words;
    EXPECT_EQ(3510405877u, Words.DrawUInt(kFullRange));
    EXPECT_EQ(4290933890u, Words.DrawUInt(kFullRange));
    EXPECT_EQ(2191955339u, Words.DrawUInt(kFullRange));

    RandomGenerator Draws;
    EXPECT_EQ(405526u, Draws.DrawUInt(kGameRange));
    EXPECT_EQ(933461u, Draws.DrawUInt(kGameRange));
    EXPECT_EQ(1955120u, Draws.DrawUInt(kGameRange));
}

// The process-wide generator starts unseeded too; checked in a fresh process so no other test has
// drawn from it yet.
TEST(RandomGeneratorDeathTest, ProcessWideGeneratorStartsUnseeded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool Ok = RandomUInt(kGameRange) == 405526u && RandomUInt(kGameRange) == 933461u && RandomUInt(kGameRange) == 1955120u;
            std::exit(Ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Seeding makes the next draw refresh the state and read word 0, so reseeding restarts the
// sequence whatever was drawn before.
TEST(RandomGenerator, SeedRestartsSequence)
{
    SeedRandom(4357);
    EXPECT_EQ(405526u, RandomUInt(kGameRange));
    SkipDraws(1000);
    SeedRandom(4357);
    EXPECT_EQ(405526u, RandomUInt(kGameRange));
    EXPECT_EQ(933461u, RandomUInt(kGameRange));
    EXPECT_EQ(1955120u, RandomUInt(kGameRange));

    SeedRandom(20240601);
    uint32_t First[700];
    for (uint32_t& Value : First)
        Value = RandomUInt(kGameRange);
    SeedRandom(20240601);
    for (uint32_t Value : First)
        ASSERT_EQ(Value, RandomUInt(kGameRange));
}

// Over several refreshes of the state, every word matches the standard MT19937 started from the
// same state, for a few seeds.
TEST(RandomGenerator, MatchesStandardTwisterOverSeveralRefreshes)
{
    const uint32_t Seeds[] = {4357u, 1u, 1718000000u, 0xFFFFFFFFu};
    for (uint32_t Seed : Seeds)
    {
        std::mt19937 Reference = MakeReference(Seed);
        RandomGenerator Generator;
        Generator.Seed(Seed);
        for (int i = 0; i < 3 * 624 + 7; ++i)
            ASSERT_EQ(Reference() % kFullRange, Generator.DrawUInt(kFullRange)) << "seed " << Seed << ", draw " << i;

        std::mt19937 GameReference = MakeReference(Seed);
        SeedRandom(Seed);
        for (int i = 0; i < 2 * 624; ++i)
            ASSERT_EQ(GameReference() % kGameRange, RandomUInt(kGameRange)) << "seed " << Seed << ", draw " << i;
    }
}

// A range of 1 always yields 0; small ranges stay below their bound.
TEST(RandomGenerator, RangeBounds)
{
    SeedRandom(99);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(0u, RandomUInt(1));
    for (int i = 0; i < 1000; ++i)
        ASSERT_LT(RandomUInt(3), 3u);
}

// A range of 0 has no valid answer: it is reported, yields 0, and still uses up its word so the
// sequence stays in step.
TEST(RandomGenerator, ZeroRangeIsReportedAndYieldsZero)
{
    CheckCapture Capture;
    RandomGenerator Generator;
    EXPECT_EQ(0u, Generator.DrawUInt(0));
    EXPECT_NE(std::string::npos, CheckCapture::s_Output.find("Assertion failed: \"Range >= 1\""));
    EXPECT_EQ(1, CheckCapture::s_Boxes);
    EXPECT_EQ(933461u, Generator.DrawUInt(kGameRange));
}

// The first floats after seed 4357, worked out from the draws 405526, 933461 and 1955120.
TEST(RandomFloat, ExactValues)
{
    SeedRandom(4357);
    EXPECT_EQ(0.0405526f, RandomFloat(0.0f, 1.0f));
    EXPECT_EQ(-2.5550818f, RandomFloat(-3.1415927f, 3.1415927f));
    EXPECT_EQ(4.782048f, RandomFloat(4.0f, 8.0f));
}

// An empty range returns its one value; the draws 10000000 and 0 give exactly the ends.
TEST(RandomFloat, EndsAreReachable)
{
    SeedRandom(4357);
    EXPECT_EQ(2.5f, RandomFloat(2.5f, 2.5f));
    EXPECT_EQ(-7.0f, RandomFloat(-7.0f, -7.0f));

    // With seed 4357, draw 1318028 is the top step and draw 4532552 the bottom one.
    SeedRandom(4357);
    SkipDraws(1318028);
    EXPECT_EQ(1.0f, RandomFloat(0.0f, 1.0f));
    SkipDraws(4532552 - 1318028 - 1);
    EXPECT_EQ(0.0f, RandomFloat(0.0f, 1.0f));
}

// Each component comes from its own float draw, z first, then y, then x.
TEST(RandomVector, DrawsZThenYThenX)
{
    SeedRandom(4357);
    const Vector V = RandomVector(Vector(0, -3.1415927f, 0), Vector(4, 3.1415927f, 1));
    EXPECT_EQ(0.0405526f, V.z);
    EXPECT_EQ(-2.5550818f, V.y);
    EXPECT_EQ(0.782048f, V.x);

    // A flat box keeps the flat component and still spends its draw.
    SeedRandom(4357);
    const Vector Flat = RandomVector(Vector(-14, -14, 0), Vector(14, 14, 0));
    EXPECT_EQ(0.0f, Flat.z);
    EXPECT_EQ(-11.38631f, Flat.y);
}
