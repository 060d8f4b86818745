// mixerhandles -- the bookkeeping every mixer shares: handles made of a slot and a generation,
// clamping of caller values, and the reverb's starting parameters.
//
// A handle holds its generation (1 to 65535) in the high half and its slot + 1 in the low half, so
// 0 names nothing and a slot freed and taken again no longer answers to its old handles.
#pragma once

#include "mixer.h"

inline constexpr unsigned int kMixerSlotMask = 0xFFFF;   // the slot part of a handle

inline unsigned int NextMixerGeneration(unsigned int Generation)   // the next generation, skipping 0
{
    Generation = (Generation + 1) & 0xFFFF;
    return Generation ? Generation : 1;
}

inline unsigned int MakeMixerHandle(unsigned int Generation, int Slot)   // the handle of a slot in a generation
{
    return (Generation << 16) | unsigned(Slot + 1);
}

inline int MixerHandleSlot(unsigned int Handle)   // the slot a handle names; -1 for 0
{
    return int(Handle & kMixerSlotMask) - 1;
}

inline unsigned int MixerHandleGeneration(unsigned int Handle)   // the generation a handle was made in
{
    return Handle >> 16;
}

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
