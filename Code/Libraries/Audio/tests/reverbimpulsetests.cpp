// reverbimpulsetests -- the reverb's impulse response: its tail dies in the decay time asked, its
// reflections and tail begin where the delays put them, its levels follow the millibels, and it is
// silent when the room is.
#include "mixervalues.h"
#include "reverbimpulse.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
const int kRate = 44100;

// A medium room: nothing before the tail but what a test adds, every band dying alike.
struct SRoom
{
    float m_Parameters[ERP_Count];
    SRoom()
    {
        for (int i = 0; i < ERP_Count; ++i)
            m_Parameters[i] = kDefaultReverbParameters[i];
        m_Parameters[ERP_Room] = 0.0f;
        m_Parameters[ERP_DecayHFRatio] = 1.0f;
    }
    SRoom& Set(EReverbParameter Index, float Value)
    {
        m_Parameters[Index] = Value;
        return *this;
    }
    SReverbImpulse Make() const
    {
        SReverbImpulse Impulse;
        MakeReverbImpulse(m_Parameters, kRate, Impulse);
        return Impulse;
    }
};

std::vector<float> Samples(const Array<float>& Side)
{
    return std::vector<float>(Side.m_Array, Side.m_Array + Side.Size());
}

double Energy(const std::vector<float>& Samples, size_t First, size_t End)
{
    double Sum = 0.0;
    for (size_t i = First; i < End && i < Samples.size(); ++i)
        Sum += double(Samples[i]) * Samples[i];
    return Sum;
}

// The time the backward-integrated energy takes to fall from -5 to -35 dB, doubled: the 60 dB
// decay time as acousticians measure it.
double DecayTime(const std::vector<float>& Samples)
{
    std::vector<double> Remaining(Samples.size() + 1, 0.0);
    for (size_t i = Samples.size(); i > 0; --i)
        Remaining[i - 1] = Remaining[i] + double(Samples[i - 1]) * Samples[i - 1];
    size_t From = 0, To = 0;
    for (size_t i = 0; i < Samples.size(); ++i)
    {
        double Level = 10.0 * log10(Remaining[i] / Remaining[0]);
        if (!From && Level <= -5.0)
            From = i;
        if (!To && Level <= -35.0)
            To = i;
    }
    return 2.0 * double(To - From) / kRate;
}

// The decay time of the highs alone, from how fast the early tail's energy falls once the lows
// are taken away (a second difference: the lows' share stays tens of decibels down meanwhile).
double HighDecayTime(const std::vector<float>& Samples)
{
    std::vector<float> Highs(Samples.size(), 0.0f);
    for (size_t i = 2; i < Samples.size(); ++i)
        Highs[i] = Samples[i] - 2.0f * Samples[i - 1] + Samples[i - 2];
    size_t Start = 0;
    while (Start < Samples.size() && Samples[Start] == 0.0f)
        ++Start;
    const size_t Window = kRate / 10;
    double Drop = 10.0 * log10(Energy(Highs, Start, Start + Window) /
                               Energy(Highs, Start + Window, Start + 2 * Window));
    return 6.0 / Drop;
}

// The decay time of the lows alone: the response through two low-passes at 200 Hz.
double LowDecayTime(const std::vector<float>& Samples)
{
    const float Pole = expf(-2.0f * 3.14159265f * 200.0f / float(kRate));
    std::vector<float> Lows(Samples.size(), 0.0f);
    float First = 0.0f, Second = 0.0f;
    for (size_t i = 0; i < Samples.size(); ++i)
    {
        First = Samples[i] + Pole * (First - Samples[i]);
        Second = First + Pole * (Second - First);
        Lows[i] = Second;
    }
    return DecayTime(Lows);
}
}   // namespace

// The tail dies 60 dB in the decay time asked, on both sides; a high-frequency ratio below one
// makes its highs die sooner by that ratio while the lows keep the decay time.
TEST(ReverbImpulse, DecaysInTheDecayTime)
{
    struct SCase
    {
        float m_DecayTime;
        float m_HFRatio;
    };
    const SCase Cases[] = { { 0.3f, 1.0f }, { 1.0f, 1.0f }, { 2.5f, 1.0f }, { 1.5f, 0.3f } };
    for (const SCase& Case : Cases)
    {
        SReverbImpulse Impulse = SRoom()
                                     .Set(ERP_DecayTime, Case.m_DecayTime)
                                     .Set(ERP_DecayHFRatio, Case.m_HFRatio)
                                     .Set(ERP_HFReference, 1000.0f)
                                     .Make();
        for (const Array<float>* pSide : { &Impulse.m_Left, &Impulse.m_Right })
        {
            std::vector<float> Side = Samples(*pSide);
            if (Case.m_HFRatio == 1.0f)
            {
                EXPECT_NEAR(Case.m_DecayTime, DecayTime(Side), Case.m_DecayTime * 0.1)
                    << Case.m_DecayTime;
            }
            EXPECT_NEAR(Case.m_DecayTime, LowDecayTime(Side), Case.m_DecayTime * 0.1)
                << "lows of " << Case.m_DecayTime;
            EXPECT_NEAR(Case.m_DecayTime * Case.m_HFRatio, HighDecayTime(Side),
                        Case.m_DecayTime * Case.m_HFRatio * 0.25)
                << "highs of " << Case.m_DecayTime << " ratio " << Case.m_HFRatio;
        }
        EXPECT_GE(Impulse.m_Left.Size(), unsigned(Case.m_DecayTime * kRate));
    }
}

// The first reflection lands on the reflections delay and the tail begins the reverb delay later;
// without reflections nothing sounds before the tail.
TEST(ReverbImpulse, DelaysPlaceReflectionsAndTail)
{
    const size_t First = size_t(0.05 * kRate + 0.5), Tail = First + size_t(0.03 * kRate + 0.5);
    SRoom Room;
    Room.Set(ERP_ReflectionsDelay, 0.05f).Set(ERP_ReverbDelay, 0.03f);
    for (float Reflections : { 0.0f, -10000.0f })
    {
        std::vector<float> Side =
            Samples(Room.Set(ERP_ReflectionsLevel, Reflections).Make().m_Left);
        size_t FirstSound = 0, Taps = 0;
        while (FirstSound < Side.size() && Side[FirstSound] == 0.0f)
            ++FirstSound;
        for (size_t i = 0; i < Tail; ++i)
            Taps += Side[i] != 0.0f;
        EXPECT_EQ(Reflections > -10000.0f ? First : Tail, FirstSound) << Reflections;
        EXPECT_LE(Taps, 8u) << "the reflections are a few taps";
        size_t Dense = 0;
        for (size_t i = Tail; i < Tail + 1000; ++i)
            Dense += Side[i] != 0.0f;
        EXPECT_GT(Dense, 900u) << "the tail is dense noise from its start";
    }
}

// Levels in millibels: the dry gain, the reflections' and the tail's energies follow them; a room
// at -10000 (or reflections and tail both silent) gives no response at all.
TEST(ReverbImpulse, LevelsFollowTheMillibels)
{
    struct SCase
    {
        float m_DryLevel;
        float m_DryGain;
    };
    const SCase Cases[] = { { 0.0f, 1.0f },      { -600.0f, 0.5012f }, { -2000.0f, 0.1f },
                            { -10000.0f, 0.0f }, { -30000.0f, 0.0f },  { 500.0f, 1.0f },
                            { NAN, 0.0f } };
    for (const SCase& Case : Cases)
        EXPECT_NEAR(Case.m_DryGain, SRoom().Set(ERP_DryLevel, Case.m_DryLevel).Make().m_DryGain,
                    1e-4f)
            << Case.m_DryLevel;

    // A one-second decay at full level rings with the dry path's energy; 6 dB down is a quarter.
    const double Full = Energy(Samples(SRoom().Make().m_Left), 0, size_t(-1));
    EXPECT_NEAR(1.0, Full, 0.1);
    EXPECT_NEAR(0.2512,
                Energy(Samples(SRoom().Set(ERP_ReverbLevel, -600).Make().m_Left), 0, size_t(-1)) /
                    Full,
                0.005);
    EXPECT_NEAR(0.2512,
                Energy(Samples(SRoom().Set(ERP_Room, -600).Make().m_Left), 0, size_t(-1)) / Full,
                0.005);
    SReverbImpulse Reflections =
        SRoom().Set(ERP_ReverbLevel, -10000).Set(ERP_ReflectionsLevel, -600).Make();
    EXPECT_NEAR(0.2512, Energy(Samples(Reflections.m_Left), 0, size_t(-1)), 0.005);

    EXPECT_EQ(0u, SRoom()
                      .Set(ERP_Room, -10000)
                      .Set(ERP_ReflectionsLevel, 1000)
                      .Set(ERP_ReverbLevel, 2000)
                      .Make()
                      .m_Left.Size());
    EXPECT_EQ(0u, SRoom()
                      .Set(ERP_ReflectionsLevel, -10000)
                      .Set(ERP_ReverbLevel, -10000)
                      .Make()
                      .m_Right.Size());
    float Defaults[ERP_Count];
    for (int i = 0; i < ERP_Count; ++i)
        Defaults[i] = kDefaultReverbParameters[i];
    SReverbImpulse Default;
    MakeReverbImpulse(Defaults, kRate, Default);
    EXPECT_EQ(0u, Default.m_Left.Size()) << "a new reverb reverberates nothing";
    EXPECT_EQ(1.0f, Default.m_DryGain);
}

// The same parameters give the same response; the two sides differ, so the tail spreads; a long
// decay is cut at the longest response; values out of range or not numbers stay finite.
TEST(ReverbImpulse, RepeatableSpreadAndBounded)
{
    SReverbImpulse First = SRoom().Make(), Second = SRoom().Make();
    EXPECT_EQ(Samples(First.m_Left), Samples(Second.m_Left));
    std::vector<float> Left = Samples(First.m_Left), Right = Samples(First.m_Right);
    double Cross = 0.0;
    for (size_t i = 0; i < Left.size(); ++i)
        Cross += double(Left[i]) * Right[i];
    EXPECT_LT(fabs(Cross) / sqrt(Energy(Left, 0, Left.size()) * Energy(Right, 0, Right.size())),
              0.1);

    EXPECT_EQ(unsigned(kMaxReverbSeconds * kRate),
              SRoom().Set(ERP_DecayTime, 20.0f).Set(ERP_DecayHFRatio, 2.0f).Make().m_Left.Size());

    SRoom Wild;
    for (int i = 0; i < ERP_Count; ++i)
        Wild.Set(EReverbParameter(i), i % 2 ? NAN : 1e9f);
    SReverbImpulse Bounded = Wild.Make();
    for (float Sample : Samples(Bounded.m_Left))
        ASSERT_TRUE(std::isfinite(Sample));
}
