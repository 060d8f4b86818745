// xaudio2reverb -- conversion from the mixer's room-style reverb parameters to XAudio2's reverb.
#include "xaudio2reverb.h"

#include "mixervalues.h"

#include <cmath>

static BYTE RoundToByte(float Value, float Low, float High)
{
    return BYTE(lroundf(ClampMixerValue(Value, Low, High)));
}

void ConvertReverbToXAudio2(const float* pParameters, SXAudio2Reverb& Reverb)
{
    SXAudio2ReverbParameters& Effect = Reverb.m_Effect;
    Reverb.m_DryGain = ClampMixerValue(powf(10.0f, pParameters[ERP_DryLevel] / 2000.0f), 0.0f, 1.0f);

    // Only reverberation leaves the effect: the group's dry signal goes round it.
    Effect.WetDryMix = 100.0f;
    Effect.ReflectionsDelay = UINT32(lroundf(ClampMixerValue(pParameters[ERP_ReflectionsDelay], 0.0f, 0.3f) * 1000.0f));
    Effect.ReverbDelay = RoundToByte(pParameters[ERP_ReverbDelay] * 1000.0f, 0.0f, 85.0f);

    // The speaker placement settings have no counterpart in a room description: the effect's own
    // middle values.
    Effect.RearDelay = 5;
    Effect.PositionLeft = 6;
    Effect.PositionRight = 6;
    Effect.PositionMatrixLeft = 27;
    Effect.PositionMatrixRight = 27;
    Effect.LowEQGain = 8;
    Effect.LowEQCutoff = 4;

    // Diffusion is one percentage for both early and late parts of the tail.
    Effect.EarlyDiffusion = RoundToByte(pParameters[ERP_Diffusion] * 15.0f / 100.0f, 0.0f, 15.0f);
    Effect.LateDiffusion = Effect.EarlyDiffusion;

    // The effect has no high-frequency decay ratio. A tail whose highs die sooner (ratio below 1)
    // is heard as a darker tail: the ratio becomes a high shelf cut of 20 log10(ratio) dB above the
    // reference frequency. A ratio above 1 stretches the decay time instead, as highs outlasting
    // lows cannot be had from a cut.
    float DecayTime = ClampMixerValue(pParameters[ERP_DecayTime], 0.1f, 20.0f);
    float HFRatio = ClampMixerValue(pParameters[ERP_DecayHFRatio], 0.1f, 2.0f);
    float HFReference = ClampMixerValue(pParameters[ERP_HFReference], 20.0f, 20000.0f);
    Effect.HighEQGain = RoundToByte(8.0f + 20.0f * log10f(HFRatio < 1.0f ? HFRatio : 1.0f), 0.0f, 8.0f);
    Effect.HighEQCutoff = RoundToByte((HFReference - 1000.0f) / 500.0f, 0.0f, 14.0f);
    Effect.DecayTime = HFRatio > 1.0f ? DecayTime * HFRatio : DecayTime;

    // Levels: millibels to decibels. Room rolloff has no counterpart (the effect knows no
    // distances); the caller's gains already carry distance.
    Effect.RoomFilterFreq = HFReference;
    Effect.RoomFilterMain = ClampMixerValue(pParameters[ERP_Room] / 100.0f, -100.0f, 0.0f);
    Effect.RoomFilterHF = ClampMixerValue(pParameters[ERP_RoomHF] / 100.0f, -100.0f, 0.0f);
    Effect.ReflectionsGain = ClampMixerValue(pParameters[ERP_ReflectionsLevel] / 100.0f, -100.0f, 20.0f);
    Effect.ReverbGain = ClampMixerValue(pParameters[ERP_ReverbLevel] / 100.0f, -100.0f, 20.0f);
    Effect.Density = ClampMixerValue(pParameters[ERP_Density], 0.0f, 100.0f);
    Effect.RoomSize = 100.0f;
}
