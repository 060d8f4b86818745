// reverbimpulse -- the reverb's parameters as a stereo impulse response.
#include "reverbimpulse.h"

#include "mixervalues.h"

#include <cmath>

static const int kReflectionTaps = 8;
static const float kMinReflectionWindow = 0.005f;   // seconds the reflections spread over at least
static const float kMinEchoDensity = 0.02f;         // share of the tail sounding at diffusion 0
static const float kCombSeconds = 0.0041f;          // the colouring comb's delay
static const float kMaxCombFeedback = 0.7f;         // its feedback at density 0

// A small fixed-seed generator, so that a response never depends on the game's random numbers.
class ImpulseNoise
{
public:
    explicit ImpulseNoise(unsigned int Seed) : m_State(Seed) {}
    float Next()   // uniform in [-1, 1)
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return float(m_State >> 8) / float(1 << 23) - 1.0f;
    }

private:
    unsigned int m_State;
};

float MillibelsToGain(float Millibels)
{
    if (!(Millibels > -10000.0f))
        return 0.0f;
    return powf(10.0f, Millibels / 2000.0f);
}

// The parameters in their ranges.
struct SReverbSettings
{
    float m_DryGain, m_ReflectionsGain, m_LateGain, m_RoomHFGain;
    float m_DecayTime, m_DecayHFRatio, m_ReflectionsDelay, m_ReverbDelay;
    float m_Diffusion, m_Density, m_HFReference;
};

static SReverbSettings Settle(const float* pParameters)
{
    SReverbSettings Settings;
    // A level in millibels, from silence up to High, as a gain.
    auto Level = [pParameters](int Index, float High) {
        return MillibelsToGain(ClampMixerValue(pParameters[Index], -10000.0f, High));
    };
    const float Room = Level(ERP_Room, 0.0f);
    Settings.m_DryGain = Level(ERP_DryLevel, 0.0f);
    Settings.m_ReflectionsGain = Room * Level(ERP_ReflectionsLevel, 1000.0f);
    Settings.m_LateGain = Room * Level(ERP_ReverbLevel, 2000.0f);
    Settings.m_RoomHFGain = Level(ERP_RoomHF, 0.0f);
    Settings.m_DecayTime = ClampMixerValue(pParameters[ERP_DecayTime], 0.1f, 20.0f);
    Settings.m_DecayHFRatio = ClampMixerValue(pParameters[ERP_DecayHFRatio], 0.1f, 2.0f);
    Settings.m_ReflectionsDelay = ClampMixerValue(pParameters[ERP_ReflectionsDelay], 0.0f, 0.3f);
    Settings.m_ReverbDelay = ClampMixerValue(pParameters[ERP_ReverbDelay], 0.0f, 0.1f);
    Settings.m_Diffusion = ClampMixerValue(pParameters[ERP_Diffusion], 0.0f, 100.0f) / 100.0f;
    Settings.m_Density = ClampMixerValue(pParameters[ERP_Density], 0.0f, 100.0f) / 100.0f;
    Settings.m_HFReference = ClampMixerValue(pParameters[ERP_HFReference], 20.0f, 20000.0f);
    return Settings;
}

// The early reflections into one side: the first tap at the reflections delay, the others spread
// over the time before the tail, fading; their energies add up to the reflections gain squared.
static void AddReflections(const SReverbSettings& Settings, int SampleRate, unsigned int Seed,
                           float* pOut, int NumFrames)
{
    if (Settings.m_ReflectionsGain <= 0.0f)
        return;
    ImpulseNoise Noise(Seed);
    int First = int(lroundf(Settings.m_ReflectionsDelay * float(SampleRate)));
    float Window = Settings.m_ReverbDelay > kMinReflectionWindow ? Settings.m_ReverbDelay
                                                                 : kMinReflectionWindow;
    int Spread = int(Window * float(SampleRate));
    float Amplitudes[kReflectionTaps];
    int Frames[kReflectionTaps];
    float Energy = 0.0f;
    for (int i = 0; i < kReflectionTaps; ++i)
    {
        Frames[i] = First + (i == 0 ? 0 : int((0.5f + 0.5f * Noise.Next()) * float(Spread)));
        Amplitudes[i] = (i % 2 ? -1.0f : 1.0f) / float(1 + i);
        Energy += Amplitudes[i] * Amplitudes[i];
    }
    float Scale = Settings.m_ReflectionsGain / sqrtf(Energy);
    for (int i = 0; i < kReflectionTaps; ++i)
        if (Frames[i] < NumFrames)
            pOut[Frames[i]] += Amplitudes[i] * Scale;
}

// The late tail into one side, from Start on. Noise of unit power is split at the reference
// frequency by a one-pole low-pass; each band dies 60 dB in its own decay time. Scaled so that with
// a decay of one second the tail's energy is the late gain squared: a longer room rings louder.
static void AddTail(const SReverbSettings& Settings, int SampleRate, unsigned int Seed, int Start,
                    float* pOut, int NumFrames)
{
    if (Settings.m_LateGain <= 0.0f)
        return;
    ImpulseNoise Noise(Seed);
    const float Rate = float(SampleRate);
    const float EchoDensity = kMinEchoDensity + (1.0f - kMinEchoDensity) * Settings.m_Diffusion;
    const float NoiseScale = sqrtf(3.0f / EchoDensity);
    const float Scale = Settings.m_LateGain * sqrtf(6.0f * logf(10.0f) / Rate);
    const float LowStep = powf(10.0f, -3.0f / (Settings.m_DecayTime * Rate));
    const float HighStep =
        powf(10.0f, -3.0f / (Settings.m_DecayTime * Settings.m_DecayHFRatio * Rate));
    const float Pole = expf(-2.0f * 3.14159265f * Settings.m_HFReference / Rate);
    const float Feedback = kMaxCombFeedback * (1.0f - Settings.m_Density);
    const int CombFrames = int(kCombSeconds * Rate) > 0 ? int(kCombSeconds * Rate) : 1;
    const float CombScale = sqrtf(1.0f - Feedback * Feedback);
    Array<float> Comb;   // the tail's last CombFrames samples, round and round
    for (int i = 0; i < CombFrames; ++i)
        Comb.PushBack(0.0f);
    float Low = 0.0f;
    float LowEnvelope = Scale;
    float HighEnvelope = Scale * Settings.m_RoomHFGain;
    for (int Frame = Start; Frame < NumFrames; ++Frame)
    {
        float White = Noise.Next();
        float Sample = fabsf(Noise.Next()) < EchoDensity ? White * NoiseScale : 0.0f;
        Low = Sample + Pole * (Low - Sample);
        float Out = LowEnvelope * Low + HighEnvelope * (Sample - Low);
        LowEnvelope *= LowStep;
        HighEnvelope *= HighStep;
        if (Feedback > 0.0f)
        {
            float& Back = Comb[unsigned((Frame - Start) % CombFrames)];
            Out = CombScale * Out + Feedback * Back;
            Back = Out;
        }
        pOut[Frame] += Out;
    }
}

void MakeReverbImpulse(const float* pParameters, int SampleRate, SReverbImpulse& Impulse)
{
    const SReverbSettings Settings = Settle(pParameters);
    Impulse.m_DryGain = Settings.m_DryGain;
    Impulse.m_Left.Clear();
    Impulse.m_Right.Clear();
    if (SampleRate <= 0 || (Settings.m_ReflectionsGain <= 0.0f && Settings.m_LateGain <= 0.0f))
        return;

    const float Rate = float(SampleRate);
    const int TailStart = int(lroundf(Settings.m_ReflectionsDelay * Rate)) +
                          int(lroundf(Settings.m_ReverbDelay * Rate));
    const float LongestDecay = Settings.m_DecayHFRatio > 1.0f
                                   ? Settings.m_DecayTime * Settings.m_DecayHFRatio
                                   : Settings.m_DecayTime;
    int NumFrames = TailStart + int(ceilf(LongestDecay * Rate));
    if (NumFrames > int(kMaxReverbSeconds * Rate))
        NumFrames = int(kMaxReverbSeconds * Rate);

    // Each side has noise of its own, so that the reverberation spreads between the speakers.
    Array<float>* Sides[2] = { &Impulse.m_Left, &Impulse.m_Right };
    for (int Side = 0; Side < 2; ++Side)
    {
        Array<float>& Samples = *Sides[Side];
        Samples.Reallocate(unsigned(NumFrames));
        for (int i = 0; i < NumFrames; ++i)
            Samples.PushBack(0.0f);
        AddReflections(Settings, SampleRate, 0x9E3779B9u + unsigned(Side), Samples.m_Array,
                       NumFrames);
        AddTail(Settings, SampleRate, 0x85EBCA6Bu + unsigned(Side) * 0x27D4EB2Fu, TailStart,
                Samples.m_Array, NumFrames);
    }
}
