// silentmixer -- a mixer that keeps time and mixes nothing, for a run that nobody hears.
#include "silentmixer.h"
#include "mixerfactory.h"

#include "voicetable.h"

#include <cmath>

// Keeps every voice's place in its sound as a fixed-point frame position and produces no samples.
// A sound is only measured for its length and rate, from which AddSound derives a step per output
// frame. Update turns elapsed time into output frames, moves each unpaused voice by that many
// steps, then wraps it or marks it ended. Channel calls look voices up through FindVoice, so they
// see what the last Update left. Init must come first, since it adds the voices and allows sounds
// to be created. OpenMixer puts this mixer in place of one that fails to start.
static const int kMaxGroups = 4;
static const int kMaxDSPs = 4;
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
    : m_Initialised(false)
    , m_Voices(HandlePool<SSilentVoice>::kMaxSlots)
    , m_PlayCount(0)
    , m_Sounds(HandlePool<SSilentSound>::kMaxSlots)
    , m_Groups(kMaxGroups)
    , m_DSPs(kMaxDSPs)
{
}

SilentMixer::~SilentMixer()
{
}

// A second call returns false and changes nothing. A count of zero or less succeeds without adding
// voices, and PlaySound then returns 0.
bool SilentMixer::Init(int MaxChannels)
{
    if (m_Initialised)
        return false;
    m_Initialised = true;
    if (MaxChannels > HandlePool<SSilentVoice>::kMaxSlots)
        MaxChannels = HandlePool<SSilentVoice>::kMaxSlots;
    for (int i = 0; i < MaxChannels; ++i)
    {
        int Index = m_Voices.Add();
        m_Voices.At(Index).m_Index = Index;
    }
    return true;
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

unsigned int SilentMixer::GetSoundLength(MixerSound Sound)
{
    SSilentSound* pSound = m_Sounds.Find(Sound);
    if (!pSound || pSound->m_Measure.m_SampleRate <= 0 || pSound->m_Measure.m_NumFrames <= 0)
        return 0;
    return unsigned((pSound->m_Measure.m_NumFrames * 1000) / pSound->m_Measure.m_SampleRate);
}

// ---- voices ----

void SilentMixer::FreeVoice(SSilentVoice& Voice)
{
    // Cleared so that the next sound on this voice starts outside any group.
    Voice.m_Group = 0;
    Voice.m_Position = 0;
    ReleaseVoiceSlot(m_Voices, Voice);
}

SSilentVoice* SilentMixer::FindVoice(MixerChannel Channel)
{
    return FindPlayingVoice(m_Voices, Channel, [this](SSilentVoice& Voice) { FreeVoice(Voice); });
}

MixerChannel SilentMixer::PlaySound(MixerSound Sound, bool Paused)
{
    SSilentSound* pSound = m_Sounds.Find(Sound);
    // Tested before a voice is taken, so a bad handle does not end another channel.
    if (!pSound || m_Voices.GetNumSlots() == 0)
        return 0;
    SSilentVoice& Voice = TakeOldestVoice(m_Voices, [this](SSilentVoice& Old) { FreeVoice(Old); });
    Voice.m_Sound = pSound;
    Voice.m_Paused = Paused;
    // Counts up with each play, so the smallest value marks the voice that started longest ago.
    Voice.m_StartOrder = ++m_PlayCount;
    Voice.m_Position = 0;
    if (pSound->m_IsStream)
    {
        // A stream starts again from its beginning on its new voice, and leaves the old one.
        if (pSound->m_StreamVoice)
            FreeVoice(*pSound->m_StreamVoice);
        pSound->m_StreamVoice = &Voice;
    }
    return m_Voices.Take(Voice.m_Index);
}

int SilentMixer::GetChannelsPlaying()
{
    return CountPlayingVoices(m_Voices, [this](SSilentVoice& Voice) { FreeVoice(Voice); });
}

void SilentMixer::SetChannelPaused(MixerChannel Channel, bool Paused)
{
    SSilentVoice* pVoice = FindVoice(Channel);
    // Update skips the movement of a paused voice, so it resumes from the same fraction of a
    // frame.
    if (pVoice)
        pVoice->m_Paused = Paused;
}

bool SilentMixer::GetChannelPaused(MixerChannel Channel)
{
    SSilentVoice* pVoice = FindVoice(Channel);
    return pVoice && pVoice->m_Paused;
}

bool SilentMixer::IsChannelPlaying(MixerChannel Channel)
{
    return FindVoice(Channel) != nullptr;
}

void SilentMixer::StopChannel(MixerChannel Channel)
{
    SSilentVoice* pVoice = FindVoice(Channel);
    if (pVoice)
        FreeVoice(*pVoice);
}

// With no output there is nothing to apply volume or pan to, and neither affects how long a
// channel plays.
void SilentMixer::SetChannelVolume(MixerChannel, float)
{
}

void SilentMixer::SetChannelPan(MixerChannel, float)
{
}

void SilentMixer::SetChannelGroup(MixerChannel Channel, MixerGroup Group)
{
    SSilentVoice* pVoice = FindVoice(Channel);
    // A handle that names no group is stored as 0, so voices refer only to groups that exist when
    // they join.
    if (pVoice)
        pVoice->m_Group = m_Groups.Find(Group) ? Group : 0;
}

// A non-looping channel stands at its end once past it, a looping one where the loop has come round.
long long SilentMixer::GetChannelFrame(MixerChannel Channel)
{
    SSilentVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return 0;
    // The shift drops the fraction: a position of 2.5 frames reads as frame 2.
    long long Frame = pVoice->m_Position >> kPositionBits;
    return Frame < pVoice->m_Sound->m_Measure.m_NumFrames ? Frame : pVoice->m_Sound->m_Measure.m_NumFrames;
}

unsigned int SilentMixer::GetChannelPosition(MixerChannel Channel)
{
    SSilentVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return 0;
    const int SampleRate = pVoice->m_Sound->m_Measure.m_SampleRate;
    // Milliseconds, rounded down: frame 22050 at 44100 Hz is 500. GetChannelFrame looks the
    // channel up again and finds the same voice, because voices end only in Update.
    return SampleRate > 0 ? unsigned((GetChannelFrame(Channel) * 1000) / SampleRate) : 0;
}

// ---- groups and reverbs: handles only ----

MixerGroup SilentMixer::CreateChannelGroup(const char*)
{
    return m_Groups.Make();
}

void SilentMixer::ReleaseChannelGroup(MixerGroup Group)
{
    if (!m_Groups.Find(Group))
        return;
    // Members leave before the handle is freed, so no voice keeps the handle of a released group.
    ForVoicesInGroup(m_Voices, Group, [](SSilentVoice& Voice) { Voice.m_Group = 0; });
    m_Groups.Free(Group);
}

MixerDSP SilentMixer::CreateReverbDSP()
{
    return m_DSPs.Make();
}

// No link between group and reverb is recorded, which is why ReleaseDSP has only a handle to free.
void SilentMixer::AddGroupDSP(MixerGroup, MixerDSP)
{
}

void SilentMixer::SetDSPParameter(MixerDSP, int, float)
{
}

void SilentMixer::ReleaseDSP(MixerDSP DSP)
{
    m_DSPs.Free(DSP);
}

// ---- the fallback ----

// No output opened (no sound device): sounds still play and end in time, unheard.
IMixer* OpenMixer(IMixer* pMixer, int MaxChannels)
{
    // Takes ownership of the mixer passed in: it comes back when Init succeeds and is deleted
    // otherwise, so callers must go on with the returned pointer only.
    if (pMixer->Init(MaxChannels))
        return pMixer;
    delete pMixer;
    IMixer* pSilent = new SilentMixer();
    // The result needs no check: the first Init of a new silent mixer returns true.
    pSilent->Init(MaxChannels);
    return pSilent;
}
