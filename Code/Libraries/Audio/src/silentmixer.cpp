// silentmixer -- a mixer that keeps time and mixes nothing, for a run that nobody hears.
#include "silentmixer.h"

#include <cmath>

static const float kMaxPitch = 255.0f;   // the resampler's fastest step, in frames per output frame

// The resampler's step through a sound of this rate per output frame: the rate ratio in fixed point,
// rounded to nearest, at least one fraction and at most kMaxPitch frames.
static long long ResamplerStep(int SampleRate)
{
    float Pitch = float(SampleRate) / float(MixerClock::kSampleRate);
    // At an output rate of 44100 Hz this needs a sound above 11245500 Hz; the step is then the
    // limit itself.
    if (Pitch > kMaxPitch)
        return (long long)kMaxPitch << SilentMixer::kPositionBits;
    // A 22050 Hz sound at 44100 Hz output gets half of kPositionOne, so it moves one frame for
    // every two output frames.
    long long Step = lrintf(Pitch * float(SilentMixer::kPositionOne));
    // A step of 0 would leave the voice in place for good, and a non-looping sound would not end.
    return Step > 1 ? Step : 1;
}

SilentMixer::SilentMixer()
{
}

SilentMixer::~SilentMixer()
{
}

void SilentMixer::Update(float ElapsedSeconds)
{
    // The clock is advanced once per Update and the count shared, so all voices move by the same
    // stretch of time.
    long long Frames = (long long)m_Clock.Advance(ElapsedSeconds);
    for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
    {
        SSilentVoice& Voice = m_Voices.At(i);
        if (!Voice.m_Sound)
            continue;
        const SSilentSound& Sound = *Voice.m_Sound;
        // The end is in the same fixed-point units as the position, so fractions of a frame take
        // part in the comparison.
        long long End = Sound.m_Measure.m_NumFrames * kPositionOne;
        if (!Voice.m_Paused)
            Voice.m_Position += Frames * Sound.m_Step;
        // The remainder keeps the overshoot: frame 1250 of a 1000-frame loop becomes 250. The test
        // for a positive end avoids dividing by zero for an empty sound.
        if (Sound.m_Looping && End > 0)
            Voice.m_Position %= End;
        // Landing exactly on the end counts as ended. An empty non-looping sound therefore ends at
        // its first Update, even when paused.
        Voice.m_Ended = !Sound.m_Looping && Voice.m_Position >= End;
    }
}

// ---- sounds ----

MixerSound SilentMixer::AddSound(const SSoundMeasure& Measure, bool IsStream, bool Looping)
{
    MixerSound Handle = m_Sounds.Make();
    SSilentSound* pSound = m_Sounds.Find(Handle);
    if (!pSound)
        return 0;
    *pSound = SSilentSound();
    pSound->m_IsStream = IsStream;
    pSound->m_Looping = Looping;
    pSound->m_Measure = Measure;
    // Worked out once per sound, since its rate does not change while it exists.
    pSound->m_Step = ResamplerStep(Measure.m_SampleRate);
    return Handle;
}

MixerSound SilentMixer::CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping)
{
    SSoundMeasure Measure;
    if (!m_Initialised || !MeasureSampleSound(pData, NumBytes, Measure))
        return 0;
    return AddSound(Measure, false, Looping);
}

MixerSound SilentMixer::CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping)
{
    SSoundMeasure Measure;
    if (!m_Initialised || !MeasureStreamSound(pPath, FileOffset, Length, Measure))
        return 0;
    return AddSound(Measure, true, Looping);
}

void SilentMixer::ReleaseSound(MixerSound Sound)
{
    SSilentSound* pSound = m_Sounds.Find(Sound);
    if (!pSound)
        return;
    // Voices hold a pointer to the sound that Update follows, so they are freed before the slot is
    // given back.
    for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
        if (m_Voices.At(i).m_Sound == pSound)
            FreeVoice(m_Voices.At(i));
    m_Sounds.Free(Sound);
}

// ---- voices ----

void SilentMixer::StartVoice(SSilentVoice& Voice, SSilentSound& Sound, long long)
{
    Voice.m_Position = 0;
    if (Sound.m_IsStream)
        MoveStreamTo(Voice);
}

void SilentMixer::StopVoice(SSilentVoice& Voice)
{
    Voice.m_Position = 0;
}

// A non-looping channel stands at its end once past it, a looping one where the loop has come round.
long long SilentMixer::ChannelFrame(SSilentVoice& Voice)
{
    long long Frame = Voice.m_Position >> kPositionBits;
    return Frame < Voice.m_Sound->m_Measure.m_NumFrames ? Frame : Voice.m_Sound->m_Measure.m_NumFrames;
}

long long SilentMixer::SoundFrames(const SSilentSound& Sound)
{
    return Sound.m_Measure.m_NumFrames;
}

int SilentMixer::SoundRate(const SSilentSound& Sound)
{
    return Sound.m_Measure.m_SampleRate;
}

long long SilentMixer::GetChannelFrame(MixerChannel Channel)
{
    SSilentVoice* pVoice = FindVoice(Channel);
    return pVoice ? ChannelFrame(*pVoice) : 0;
}

// ---- groups and reverbs: handles only ----

void SilentMixer::ReleaseChannelGroup(MixerGroup Group)
{
    if (!m_Groups.Find(Group))
        return;
    // Members leave before the handle is freed, so no voice keeps the handle of a released group.
    ForVoicesInGroup(m_Voices, Group, [](SSilentVoice& Voice) { Voice.m_Group = 0; });
    m_Groups.Free(Group);
}

// No link between group and reverb is recorded, which is why ReleaseDSP has only a handle to free.
void SilentMixer::AddGroupDSP(MixerGroup, MixerDSP)
{
}

void SilentMixer::ReleaseDSP(MixerDSP DSP)
{
    m_DSPs.Free(DSP);
}
