// interpolator -- moves a value from a start to an end over a duration along one of four curves,
// advanced by explicit time steps.
//
// The value is recomputed from the total elapsed time on every Tick, so it depends only on the
// time since Reset, not on how that time was split into steps. The time keeps growing past the
// end (the value then stays at the end value); a negative step moves it back. T needs only
// T + T and float * T. A default-constructed interpolator is all zero, and so inactive.
#pragma once

#include <cstdint>

// Curve u(t) of the blend for 0 < t < 1. Any value not listed behaves like EIT_Linear.
enum EInterpolationType : int32_t
{
    EIT_None = 0,        // inactive: Tick changes nothing
    EIT_Linear = 1,      // u = t
    EIT_EaseIn = 2,      // u = 2t^2 - t^3: slope 0 at the start, 1 at the end
    EIT_EaseOut = 3,     // u = t + t^2 - t^3: slope 1 at the start, 0 at the end
    EIT_EaseInOut = 4,   // u = t^2 (3 - 2t): slope 0 at both ends
};

template <typename T>
class Interpolator
{
public:
    // restarts at time 0; the current value is the start, or the end when Duration <= 0
    void Reset(EInterpolationType Type, const T& StartValue, const T& EndValue, float Duration);
    // advances the time and recomputes m_CurrentValue
    void Tick(float TimeStep);

    EInterpolationType m_InterpolationType = EIT_None;
    T m_StartValue = T();
    T m_EndValue = T();
    float m_Duration = 0.0f;     // seconds
    T m_CurrentValue = T();      // the value the owner reads
    float m_Time = 0.0f;         // seconds since Reset
};

template <typename T>
void Interpolator<T>::Reset(EInterpolationType Type, const T& StartValue, const T& EndValue, float Duration)
{
    m_InterpolationType = Type;
    m_StartValue = StartValue;
    m_EndValue = EndValue;
    m_Duration = Duration;
    m_Time = 0.0f;
    m_CurrentValue = Duration > 0.0f ? StartValue : EndValue;
}

// The eased curves are cubic Hermite curves from 0 to 1: the smoothstep term t^2 (3 - 2t) plus a
// tangent term, each rounded to a float before they are added.
template <typename T>
void Interpolator<T>::Tick(float TimeStep)
{
    if (m_InterpolationType == EIT_None)
        return;

    m_Time += TimeStep;
    if (!(m_Duration > 0.0f))
    {
        m_CurrentValue = m_EndValue;
        return;
    }

    const float t = m_Time / m_Duration;
    if (t <= 0.0f)
    {
        m_CurrentValue = m_StartValue;
        return;
    }
    if (t >= 1.0f)
    {
        m_CurrentValue = m_EndValue;
        return;
    }

    const float Smooth = t * t * (3.0f - 2.0f * t);
    float u;
    switch (m_InterpolationType)
    {
    case EIT_EaseIn:
    {
        const float Tangent = t * t * (t - 1.0f);
        u = Smooth + Tangent;
        break;
    }
    case EIT_EaseOut:
    {
        const float Tangent = t * (1.0f - t) * (1.0f - t);
        u = Smooth + Tangent;
        break;
    }
    case EIT_EaseInOut:
        u = Smooth;
        break;
    default:
        u = t;
        break;
    }
    m_CurrentValue = (1.0f - u) * m_StartValue + u * m_EndValue;
}
