// xaudio2reverbtests -- the reverb's room-style parameters converted to XAudio2's own.
#include "xaudio2reverb.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// A room with a moderate reverb: every parameter inside XAudio2's ranges.
struct SRoom
{
    float m_Parameters[ERP_Count] = { -600.0f, -1000.0f, -600.0f, 0.0f, 1.49f, 0.5f, -2602.0f, 0.007f,
                                      200.0f, 0.011f, 80.0f, 60.0f, 5000.0f };
};
}

// The block is laid out byte-packed, as the 2.8 effect reads it.
TEST(XAudio2ReverbConversion, ParameterBlockIsPacked)
{
    EXPECT_EQ(52u, sizeof(SXAudio2ReverbParameters));
    EXPECT_EQ(20u, offsetof(SXAudio2ReverbParameters, RoomFilterFreq));
}

// Levels go from millibels to decibels, times to milliseconds, percentages to the effect's steps;
// the dry level becomes a gain for the group's direct path and the effect itself is all wet.
TEST(XAudio2ReverbConversion, ConvertsUnits)
{
    SRoom Room;
    SXAudio2Reverb Reverb;
    ConvertReverbToXAudio2(Room.m_Parameters, Reverb);
    const SXAudio2ReverbParameters& Effect = Reverb.m_Effect;
    EXPECT_NEAR(0.501, Reverb.m_DryGain, 0.001);
    EXPECT_EQ(100.0f, Effect.WetDryMix);
    EXPECT_EQ(-10.0f, Effect.RoomFilterMain);
    EXPECT_EQ(-6.0f, Effect.RoomFilterHF);
    EXPECT_NEAR(-26.02, Effect.ReflectionsGain, 0.001);
    EXPECT_EQ(2.0f, Effect.ReverbGain);
    EXPECT_EQ(7u, Effect.ReflectionsDelay);
    EXPECT_EQ(11, Effect.ReverbDelay);
    EXPECT_EQ(12, Effect.EarlyDiffusion);
    EXPECT_EQ(12, Effect.LateDiffusion);
    EXPECT_EQ(60.0f, Effect.Density);
    EXPECT_EQ(5000.0f, Effect.RoomFilterFreq);
    EXPECT_EQ(8, Effect.HighEQCutoff);
    EXPECT_NEAR(1.49, Effect.DecayTime, 1e-6);
    // Highs decaying in half the time: a 6 dB cut of the tail's highs.
    EXPECT_EQ(2, Effect.HighEQGain);
}

// The high-frequency decay ratio: at 1 no cut; above 1 the decay stretches instead.
TEST(XAudio2ReverbConversion, HighFrequencyRatio)
{
    const float Cases[][3] = { // ratio, high gain step, decay time
        { 1.0f, 8.0f, 1.49f }, { 0.1f, 0.0f, 1.49f }, { 2.0f, 8.0f, 2.98f } };
    for (const auto& Case : Cases)
    {
        SRoom Room;
        Room.m_Parameters[ERP_DecayHFRatio] = Case[0];
        SXAudio2Reverb Reverb;
        ConvertReverbToXAudio2(Room.m_Parameters, Reverb);
        EXPECT_EQ(int(Case[1]), Reverb.m_Effect.HighEQGain) << Case[0];
        EXPECT_NEAR(Case[2], Reverb.m_Effect.DecayTime, 1e-5) << Case[0];
    }
}

// Values outside the ranges, and NaN, land on the range's ends.
TEST(XAudio2ReverbConversion, ClampsToTheEffectsRanges)
{
    SRoom Room;
    for (float& Value : Room.m_Parameters)
        Value = 1e9f;
    SXAudio2Reverb High;
    ConvertReverbToXAudio2(Room.m_Parameters, High);
    EXPECT_EQ(1.0f, High.m_DryGain);
    EXPECT_EQ(0.0f, High.m_Effect.RoomFilterMain);
    EXPECT_EQ(20.0f, High.m_Effect.ReverbGain);
    EXPECT_EQ(300u, High.m_Effect.ReflectionsDelay);
    EXPECT_EQ(85, High.m_Effect.ReverbDelay);
    EXPECT_EQ(15, High.m_Effect.LateDiffusion);
    EXPECT_EQ(14, High.m_Effect.HighEQCutoff);
    EXPECT_EQ(100.0f, High.m_Effect.Density);

    for (float& Value : Room.m_Parameters)
        Value = std::nanf("");
    SXAudio2Reverb Low;
    ConvertReverbToXAudio2(Room.m_Parameters, Low);
    EXPECT_EQ(0.0f, Low.m_DryGain);
    EXPECT_EQ(-100.0f, Low.m_Effect.RoomFilterMain);
    EXPECT_EQ(0u, Low.m_Effect.ReflectionsDelay);
    EXPECT_EQ(0, Low.m_Effect.EarlyDiffusion);
    EXPECT_NEAR(0.1, Low.m_Effect.DecayTime, 1e-6);
    EXPECT_EQ(20.0f, Low.m_Effect.RoomFilterFreq);
}
