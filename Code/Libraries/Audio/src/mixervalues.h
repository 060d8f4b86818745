// mixervalues -- the values every mixer takes the same way: caller values clamped, a reverb's start.
#pragma once

#include "mixer.h"

inline float ClampMixerValue(float Value, float Low, float High)   // into [Low, High]; NaN becomes Low
{
    if (!(Value >= Low))
        return Low;
    return Value > High ? High : Value;
}

// A new reverb's parameters, in EReverbParameter order: no reverberation, the dry signal unchanged.
inline constexpr float kDefaultReverbParameters[ERP_Count] = {
    0.0f, -10000.0f, 0.0f, 0.0f, 1.0f, 0.5f, -10000.0f, 0.02f, 0.0f, 0.04f, 100.0f, 100.0f, 5000.0f,
};
