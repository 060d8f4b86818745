// interpolatortests -- the value fader: curves, end values, zero durations and the inactive type.
#include "interpolator.h"

#include <gtest/gtest.h>

// A linear fade from 1 to 0 over 2 seconds passes 0.75 after half a second, reaches 0 and stays.
TEST(Interpolator, LinearFadeReachesAndHoldsEnd)
{
    Interpolator<float> Fade;
    Fade.Reset(EIT_Linear, 1.0f, 0.0f, 2.0f);
    EXPECT_EQ(1.0f, Fade.m_CurrentValue);
    EXPECT_EQ(0.0f, Fade.m_Time);

    Fade.Tick(0.5f);
    EXPECT_EQ(0.75f, Fade.m_CurrentValue);
    Fade.Tick(1.5f);
    EXPECT_EQ(0.0f, Fade.m_CurrentValue);
    Fade.Tick(1.0f);
    EXPECT_EQ(0.0f, Fade.m_CurrentValue);
    EXPECT_EQ(3.0f, Fade.m_Time);
}

// Each curve at a quarter, a half and three quarters of the way, fading from 0 to 1 so the value
// is the curve itself, and from 10 to 20.
TEST(Interpolator, CurveValues)
{
    struct Case
    {
        EInterpolationType Type;
        float t;
        float u;
    };
    const Case Cases[] = {
        {EIT_Linear, 0.25f, 0.25f},      {EIT_Linear, 0.5f, 0.5f},        {EIT_Linear, 0.75f, 0.75f},
        {EIT_EaseIn, 0.25f, 0.109375f},  {EIT_EaseIn, 0.5f, 0.375f},      {EIT_EaseIn, 0.75f, 0.703125f},
        {EIT_EaseOut, 0.25f, 0.296875f}, {EIT_EaseOut, 0.5f, 0.625f},     {EIT_EaseOut, 0.75f, 0.890625f},
        {EIT_EaseInOut, 0.25f, 0.15625f}, {EIT_EaseInOut, 0.5f, 0.5f},    {EIT_EaseInOut, 0.75f, 0.84375f},
        // a type outside the list fades linearly
        {static_cast<EInterpolationType>(7), 0.25f, 0.25f},
    };
    for (const Case& C : Cases)
    {
        Interpolator<float> Unit;
        Unit.Reset(C.Type, 0.0f, 1.0f, 4.0f);
        Unit.Tick(C.t * 4.0f);
        EXPECT_EQ(C.u, Unit.m_CurrentValue) << "type " << C.Type << " at t = " << C.t;

        Interpolator<float> Shifted;
        Shifted.Reset(C.Type, 10.0f, 20.0f, 4.0f);
        Shifted.Tick(C.t * 4.0f);
        EXPECT_FLOAT_EQ(10.0f + 10.0f * C.u, Shifted.m_CurrentValue) << "type " << C.Type << " at t = " << C.t;
    }
}

// The eased curves leave or arrive flat: a hundredth of the way in, ease-in has barely moved and
// ease-out has moved about a hundredth; mirrored at the end.
TEST(Interpolator, EaseSlopesAtTheEnds)
{
    struct Case
    {
        EInterpolationType Type;
        float t;
        float u;
    };
    const Case Cases[] = {
        {EIT_EaseIn, 0.01f, 0.000199f},  {EIT_EaseIn, 0.99f, 0.989901f},
        {EIT_EaseOut, 0.01f, 0.010099f}, {EIT_EaseOut, 0.99f, 0.999801f},
        {EIT_EaseInOut, 0.01f, 0.000298f}, {EIT_EaseInOut, 0.99f, 0.999702f},
    };
    for (const Case& C : Cases)
    {
        Interpolator<float> Unit;
        Unit.Reset(C.Type, 0.0f, 1.0f, 1.0f);
        Unit.Tick(C.t);
        EXPECT_NEAR(C.u, Unit.m_CurrentValue, 1e-6f) << "type " << C.Type << " at t = " << C.t;
    }
}

// The value depends only on the total time since Reset, however it was split; a negative step
// moves back along the curve, also from beyond the end, and before the start holds the start.
TEST(Interpolator, ValueFollowsTotalTime)
{
    Interpolator<float> Whole;
    Whole.Reset(EIT_EaseInOut, 3.0f, -5.0f, 2.0f);
    Whole.Tick(1.25f);

    Interpolator<float> Split;
    Split.Reset(EIT_EaseInOut, 3.0f, -5.0f, 2.0f);
    Split.Tick(0.25f);
    Split.Tick(0.5f);
    Split.Tick(0.5f);
    EXPECT_EQ(Whole.m_CurrentValue, Split.m_CurrentValue);

    Interpolator<float> Back;
    Back.Reset(EIT_Linear, 1.0f, 0.0f, 2.0f);
    Back.Tick(3.0f);
    EXPECT_EQ(0.0f, Back.m_CurrentValue);
    Back.Tick(-2.0f);
    EXPECT_EQ(0.5f, Back.m_CurrentValue);
    Back.Tick(-1.5f);
    EXPECT_EQ(-0.5f, Back.m_Time);
    EXPECT_EQ(1.0f, Back.m_CurrentValue);
}

// A duration of zero or below jumps straight to the end value and keeps it on every tick.
TEST(Interpolator, NonPositiveDurationHoldsEnd)
{
    const float Durations[] = {0.0f, -1.0f};
    for (float Duration : Durations)
    {
        Interpolator<float> Fade;
        Fade.Reset(EIT_Linear, 1.0f, 0.25f, Duration);
        EXPECT_EQ(0.25f, Fade.m_CurrentValue) << "duration " << Duration;
        Fade.Tick(0.5f);
        EXPECT_EQ(0.25f, Fade.m_CurrentValue) << "duration " << Duration;
        Fade.Tick(-3.0f);
        EXPECT_EQ(0.25f, Fade.m_CurrentValue) << "duration " << Duration;
    }
}

// A default interpolator is all zero and inactive; the inactive type moves neither the value nor
// the time.
TEST(Interpolator, InactiveNeverChanges)
{
    Interpolator<float> Default;
    EXPECT_EQ(EIT_None, Default.m_InterpolationType);
    EXPECT_EQ(0.0f, Default.m_StartValue);
    EXPECT_EQ(0.0f, Default.m_EndValue);
    EXPECT_EQ(0.0f, Default.m_Duration);
    EXPECT_EQ(0.0f, Default.m_CurrentValue);
    EXPECT_EQ(0.0f, Default.m_Time);
    Default.Tick(1.0f);
    EXPECT_EQ(0.0f, Default.m_CurrentValue);
    EXPECT_EQ(0.0f, Default.m_Time);

    Interpolator<float> None;
    None.Reset(EIT_None, 1.0f, 5.0f, 2.0f);
    EXPECT_EQ(1.0f, None.m_CurrentValue);
    None.Tick(1.0f);
    None.Tick(5.0f);
    EXPECT_EQ(1.0f, None.m_CurrentValue);
    EXPECT_EQ(0.0f, None.m_Time);
}
