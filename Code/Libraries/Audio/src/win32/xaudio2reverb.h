// xaudio2reverb -- the XAudio2 2.8 reverb effect: what the system headers lack of it, and the
// conversion from the mixer's room-style parameters (millibels, percent) to the effect's own.
#pragma once

#include "mixer.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <unknwn.h>

// The reverb effect's parameter block as XAudio2 2.8 reads it (byte-packed; the 2.9 fields
// SideDelay and DisableLateField do not exist in 2.8).
#pragma pack(push, 1)
struct SXAudio2ReverbParameters
{
    float  WetDryMix;             // percent of the output that is reverberation
    UINT32 ReflectionsDelay;      // milliseconds, 0 to 300
    BYTE   ReverbDelay;           // milliseconds, 0 to 85
    BYTE   RearDelay;             // milliseconds, 0 to 5
    BYTE   PositionLeft;          // 0 to 30
    BYTE   PositionRight;         // 0 to 30
    BYTE   PositionMatrixLeft;    // 0 to 30
    BYTE   PositionMatrixRight;   // 0 to 30
    BYTE   EarlyDiffusion;        // 0 to 15
    BYTE   LateDiffusion;         // 0 to 15
    BYTE   LowEQGain;             // 0 to 12, 8 is 0 dB
    BYTE   LowEQCutoff;           // 0 to 9: 50 Hz + 50 Hz steps
    BYTE   HighEQGain;            // 0 to 8, 8 is 0 dB, each step 1 dB down
    BYTE   HighEQCutoff;          // 0 to 14: 1 kHz + 500 Hz steps
    float  RoomFilterFreq;        // hertz, 20 to 20000
    float  RoomFilterMain;        // dB, -100 to 0
    float  RoomFilterHF;          // dB, -100 to 0
    float  ReflectionsGain;       // dB, -100 to 20
    float  ReverbGain;            // dB, -100 to 20
    float  DecayTime;             // seconds, at least 0.1
    float  Density;               // percent
    float  RoomSize;              // feet, 1 to 100
};
#pragma pack(pop)

// the reverb effect object (xaudio2_8.dll)
extern "C" HRESULT WINAPI CreateAudioReverb(IUnknown** ppReverb);

// The effect's parameters and the gain of the untreated (dry) signal, which takes the group's
// direct path rather than the effect's own wet/dry mix.
struct SXAudio2Reverb
{
    SXAudio2ReverbParameters m_Effect;
    float m_DryGain;              // 0 to 1
};

// ERP_Count parameters, clamped to the effect's ranges
void ConvertReverbToXAudio2(const float* pParameters, SXAudio2Reverb& Reverb);
