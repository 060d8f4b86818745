// mixervalues -- the values every mixer takes the same way: caller values clamped, a reverb's start.
#pragma once

#include "mixer.h"

// into [Low, High]; NaN becomes Low
inline float ClampMixerValue(float Value, float Low, float High)
{
    if (!(Value >= Low))
        return Low;
    return Value > High ? High : Value;
}

// A new reverb's parameters, in EReverbParameter order: no reverberation, the dry signal unchanged.
inline constexpr float kDefaultReverbParameters[ERP_Count] = {
    0.0f, -10000.0f, 0.0f, 0.0f, 1.0f, 0.5f, -10000.0f, 0.02f, 0.0f, 0.04f, 100.0f, 100.0f, 5000.0f,
};

// The output frames owed to a mixer that plays in step with the game rather than in real time. The
// elapsed time adds up in double precision, so many short steps owe what one long one would; a
// step that is negative or not a number counts 0, and a longer gap (a stopped process) is cut.
class MixerClock
{
public:
    static constexpr int kSampleRate = 44100;      // output frames per second
    static constexpr float kMaxStep = 10.0f;       // seconds

    unsigned long long Advance(float ElapsedSeconds)   // the frames owed for this step
    {
        float Step = ElapsedSeconds;
        if (!(Step > 0.0f))
            Step = 0.0f;
        if (Step > kMaxStep)
            Step = kMaxStep;
        m_ElapsedTime += Step;
        unsigned long long Target = (unsigned long long)(m_ElapsedTime * kSampleRate);
        unsigned long long Owed = Target - m_Frames;
        m_Frames = Target;
        return Owed;
    }

private:
    double m_ElapsedTime = 0.0;         // seconds since the start
    unsigned long long m_Frames = 0;    // frames owed since the start
};
