// reverbimpulse -- the reverb's room-style parameters as a stereo impulse response, for a mixer
// that reverberates by convolution; allocates the two channels' samples.
//
//   level
//     |  dry (not in the response: the caller's direct path)
//     |      reflections: a few taps      late tail: noise dying 60 dB in the decay time
//     |      |  |   | |                   ::::::::::::......
//     +------+------------+--------------+---------------------------> time
//     0   reflections     + reverb delay
//            delay
//
// Levels are millibels (-10000 and below silent): Room scales everything that reverberates, the
// reflections and the tail each by their own level on top. The tail is noise split at the
// high-frequency reference: its lows die in the decay time, its highs in the decay time times the
// high-frequency ratio, at the RoomHF level. Diffusion thins the tail's noise into sparse echoes,
// density below 100 colours it with a short comb. Room rolloff has nothing to act on: the caller's
// gains already carry distance. Every sample comes from a fixed seed: the same parameters give the
// same response.
#pragma once

#include "array.h"
#include "mixer.h"

struct SReverbImpulse
{
    float m_DryGain = 1.0f;        // the untreated signal's gain, 0 to 1
    Array<float> m_Left;           // the response of each side; empty when nothing reverberates
    Array<float> m_Right;
};

static constexpr float kMaxReverbSeconds = 10.0f;   // a longer response is cut there

float MillibelsToGain(float Millibels);   // 10^(mB/2000); 0 at -10000 and below
// ERP_Count parameters, each clamped to its range
void MakeReverbImpulse(const float* pParameters, int SampleRate, SReverbImpulse& Impulse);
