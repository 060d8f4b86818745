// xaudio2voices -- the XAudio2 mixer's sounds, the voices that play them, and streams refilled as they play.
#include "xaudio2mixer_local.h"

#include <cmath>

// The format a source voice was made in takes another sound only when the two are the same.
static bool SameFormat(const WAVEFORMATEX& A, const WAVEFORMATEX& B)
{
    // The average byte rate is left out because it follows from the sample rate and block size
    // compared here.
    return A.wFormatTag == B.wFormatTag && A.nChannels == B.nChannels && A.nSamplesPerSec == B.nSamplesPerSec &&
           A.wBitsPerSample == B.wBitsPerSample && A.nBlockAlign == B.nBlockAlign;
}

// ---- sounds ----

MixerSound XAudio2Mixer::CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping)
{
    if (!m_Initialised)
        return 0;
    SWaveImage Image;
    if (!DecodeWaveImage(pData, NumBytes, Image))
        return 0;
    // The decoded bytes have no owner until a slot is found for them. If the new handle finds
    // nothing they are deleted here; otherwise the sound keeps the pointer and ReleaseSound
    // deletes it.
    MixerSound Handle = m_Sounds.Make();
    SSound* pSound = m_Sounds.Find(Handle);
    if (!pSound)
    {
        delete[] Image.m_pData;
        return 0;
    }
    *pSound = SSound();
    pSound->m_Looping = Looping;
    pSound->m_Format = Image.m_Format;
    pSound->m_pData = Image.m_pData;
    pSound->m_NumBytes = Image.m_NumBytes;
    // Whole frames only: 88200 bytes of 16-bit mono, at 2 bytes a frame, give 44100 frames.
    pSound->m_NumFrames = Image.m_NumBytes / Image.m_Format.nBlockAlign;
    return Handle;
}

MixerSound XAudio2Mixer::CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping)
{
    if (!m_Initialised || !pPath || Length == 0)
        return 0;
    WaveStream* pStream = new WaveStream();
    if (!pStream->Open(pPath, FileOffset, Length))
    {
        delete pStream;
        return 0;
    }
    MixerSound Handle = m_Sounds.Make();
    SSound* pSound = m_Sounds.Find(Handle);
    if (!pSound)
    {
        delete pStream;
        return 0;
    }
    *pSound = SSound();
    pSound->m_IsStream = true;
    pSound->m_Looping = Looping;
    pSound->m_Format = pStream->GetFormat();
    pSound->m_NumFrames = pStream->GetNumFrames();
    pSound->m_pStream = pStream;
    // For 16-bit mono this is 4096 * 2 = 8192 bytes a buffer, 32768 for the four. At 44.1 kHz the
    // full queue lasts about 370 ms, which is the longest gap between updates a stream can bridge.
    pSound->m_BufferBytes = kStreamBufferFrames * pSound->m_Format.nBlockAlign;
    pSound->m_pStreamBuffers = new unsigned char[kStreamBufferCount * pSound->m_BufferBytes];
    return Handle;
}

void XAudio2Mixer::ReleaseSound(MixerSound Sound)
{
    SSound* pSound = m_Sounds.Find(Sound);
    if (!pSound)
        return;
    // Destroying a voice is the one call after which XAudio2 surely holds none of the sound's bytes.
    for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
    {
        SVoice& Voice = m_Voices.At(i);
        if (Voice.m_Sound == pSound)
            FreeVoice(Voice);
        // Tested apart from m_Sound because a voice freed earlier keeps its source voice, which
        // may still refer to this sound's bytes. PlaySound makes the source voice again when the
        // slot is next used.
        if (Voice.m_pSubmitted == pSound)
            DestroySourceVoice(Voice);
    }
    // A sample has no stream or stream buffers and a stream has no m_pData; those pointers are
    // null from SSound(), so one path frees both kinds.
    delete pSound->m_pStream;
    delete[] pSound->m_pStreamBuffers;
    delete[] pSound->m_pData;
    m_Sounds.Free(Sound);
}

unsigned int XAudio2Mixer::GetSoundLength(MixerSound Sound)
{
    SSound* pSound = m_Sounds.Find(Sound);
    if (!pSound)
        return 0;
    // In milliseconds, multiplied first in 64 bits to keep the fraction: 66150 frames at 44100 Hz
    // give 1500.
    return unsigned((pSound->m_NumFrames * 1000) / pSound->m_Format.nSamplesPerSec);
}

// ---- streams ----

// Fills one buffer, going round to the start when looping; returns the bytes filled.
static unsigned int ReadStreamBuffer(XAudio2Mixer::SSound& Sound, unsigned char* pBuffer)
{
    unsigned int Filled = 0;
    bool Rewound = false;
    // A loop shorter than the buffer is repeated within it: with 3000 frames of data, a 4096-frame
    // buffer takes all 3000, rewinds, then takes 1096 more. Without looping, the last buffer is
    // simply short.
    while (Filled < Sound.m_BufferBytes)
    {
        unsigned int Read = Sound.m_pStream->Read(pBuffer + Filled, Sound.m_BufferBytes - Filled);
        if (Read > 0)
        {
            Filled += Read;
            Rewound = false;
            continue;
        }
        // A second empty read straight after rewinding means the stream holds nothing at all.
        if (!Sound.m_Looping || Rewound || !Sound.m_pStream->Rewind())
            break;
        Rewound = true;
    }
    return Filled;
}

static void QueueStreamBuffer(XAudio2Mixer::SSound& Sound, IXAudio2SourceVoice* pSource)
{
    unsigned char* pBuffer = Sound.m_pStreamBuffers + Sound.m_NextBuffer * Sound.m_BufferBytes;
    unsigned int Bytes = ReadStreamBuffer(Sound, pBuffer);
    // A short last buffer is still queued; the end is noticed only by the next call, which reads
    // nothing and leaves m_NextBuffer where it was.
    if (Bytes == 0)
    {
        Sound.m_EndOfData = true;
        return;
    }
    XAUDIO2_BUFFER Buffer = {};
    Buffer.AudioBytes = Bytes;
    Buffer.pAudioData = pBuffer;
    pSource->SubmitSourceBuffer(&Buffer);
    Sound.m_NextBuffer = (Sound.m_NextBuffer + 1) % kStreamBufferCount;
}

void XAudio2Mixer::StartStream(SVoice& Voice, SSound& Sound)
{
    if (Sound.m_StreamVoice)
        FreeVoice(*Sound.m_StreamVoice);
    Sound.m_pStream->Rewind();
    Sound.m_StreamVoice = &Voice;
    Sound.m_EndOfData = false;
    Sound.m_NextBuffer = 0;
    // A silent stream reads no audio: its end comes from the frame count and the clock in Update.
    if (!Voice.m_pSource)
        return;
    // A short stream stops filling early: 5000 frames queue as 4096 and 904, and the third read
    // sets m_EndOfData.
    for (int i = 0; i < kStreamBufferCount && !Sound.m_EndOfData; ++i)
        QueueStreamBuffer(Sound, Voice.m_pSource);
}

// The buffers queue in ring order, so the ones played are the next ones to fill.
void XAudio2Mixer::RefillStream(SVoice& Voice, SSound& Sound)
{
    if (!Voice.m_pSource)
        return;
    XAUDIO2_VOICE_STATE State;
    Voice.m_pSource->GetState(&State, XAUDIO2_VOICE_NOSAMPLESPLAYED);
    // BuffersQueued includes the buffer now playing, so that one is never overwritten. With one
    // still queued, up to three are filled.
    for (int Free = kStreamBufferCount - int(State.BuffersQueued); Free > 0 && !Sound.m_EndOfData; --Free)
        QueueStreamBuffer(Sound, Voice.m_pSource);
}

// ---- voices ----

bool XAudio2Mixer::MakeSourceVoice(SVoice& Voice, const SSound& Sound)
{
    if (Voice.m_pSource && SameFormat(Voice.m_SourceFormat, Sound.m_Format))
        return true;
    DestroySourceVoice(Voice);
    // Needs an engine, so PlaySound calls this only when there is one. After a failure the null
    // source voice makes the next play on this slot try again.
    if (FAILED(m_pEngine->CreateSourceVoice(&Voice.m_pSource, &Sound.m_Format)))
    {
        Voice.m_pSource = nullptr;
        return false;
    }
    Voice.m_SourceFormat = Sound.m_Format;
    return true;
}

void XAudio2Mixer::DestroySourceVoice(SVoice& Voice)
{
    // DestroyVoice returns only once XAudio2 has finished with the voice, so m_pSubmitted can be
    // cleared and the sound's memory freed afterwards.
    if (Voice.m_pSource)
        Voice.m_pSource->DestroyVoice();
    Voice.m_pSource = nullptr;
    Voice.m_pSubmitted = nullptr;
}

unsigned long long XAudio2Mixer::FramesPlayed(SVoice& Voice)
{
    if (!Voice.m_pSource)
        return (unsigned long long)Voice.m_SilentFrames;
    XAUDIO2_VOICE_STATE State;
    Voice.m_pSource->GetState(&State);
    // SamplesPlayed runs on across the sounds a reused voice plays: with 88200 at the start and
    // 100000 now, this sound has played 11800 frames.
    return State.SamplesPlayed - Voice.m_StartSamples;
}

bool XAudio2Mixer::QueryEnded(SVoice& Voice)
{
    SSound& Sound = *Voice.m_Sound;
    // Needs a voice with a sound. On the silent clock a looping sound never ends.
    if (!Voice.m_pSource)
        return !Sound.m_Looping && FramesPlayed(Voice) >= Sound.m_NumFrames;
    XAUDIO2_VOICE_STATE State;
    Voice.m_pSource->GetState(&State, XAUDIO2_VOICE_NOSAMPLESPLAYED);
    // An empty queue alone does not end a stream, which may only have run dry before its next
    // refill. A looping sample keeps its one buffer queued, so it does not end by itself.
    return State.BuffersQueued == 0 && (!Sound.m_IsStream || Sound.m_EndOfData);
}

void XAudio2Mixer::FreeVoice(SVoice& Voice)
{
    if (Voice.m_pSource)
    {
        // Stopped before the flush, because flushing a running voice leaves the buffer it is
        // playing. m_pSubmitted stays set, as the flush may not have taken effect when the call
        // returns.
        Voice.m_pSource->Stop();
        Voice.m_pSource->FlushSourceBuffers();
    }
    Voice.m_Group = 0;
    ReleaseVoiceSlot(m_Voices, Voice);
}

// Channel states advance only in Update, so that every query between two updates sees the same
// state, whatever XAudio2's own thread has played meanwhile.
XAudio2Mixer::SVoice* XAudio2Mixer::FindVoice(MixerChannel Channel)
{
    return FindPlayingVoice(m_Voices, Channel, [this](SVoice& Voice) { FreeVoice(Voice); });
}

XAudio2Mixer::SVoice& XAudio2Mixer::TakeVoice()
{
    return TakeOldestVoice(m_Voices, [this](SVoice& Voice) { FreeVoice(Voice); });
}

MixerChannel XAudio2Mixer::PlaySound(MixerSound Sound, bool Paused)
{
    SSound* pSound = m_Sounds.Find(Sound);
    if (!pSound || m_Voices.GetNumSlots() == 0)
        return 0;
    SVoice& Voice = TakeVoice();
    // Done before the sound is attached, so a failure returns 0 without giving the voice a sound
    // it cannot play.
    if (m_pEngine && !MakeSourceVoice(Voice, *pSound))
        return 0;
    Voice.m_Sound = pSound;
    Voice.m_Paused = Paused;
    Voice.m_StartOrder = ++m_PlayCount;
    Voice.m_Pan = 0.0f;
    Voice.m_SilentFrames = 0.0;
    if (Voice.m_pSource)
    {
        // The starting count is taken before anything is queued, so FramesPlayed measures this
        // sound alone.
        XAUDIO2_VOICE_STATE State;
        Voice.m_pSource->GetState(&State);
        Voice.m_StartSamples = State.SamplesPlayed;
        Voice.m_pSubmitted = pSound;
        // A reused source voice keeps the volume of its previous sound, so it is set back to full.
        Voice.m_pSource->SetVolume(1.0f);
        ApplyOutput(Voice);
    }
    if (pSound->m_IsStream)
    {
        StartStream(Voice, *pSound);
    }
    else if (Voice.m_pSource)
    {
        XAUDIO2_BUFFER Buffer = {};
        Buffer.AudioBytes = pSound->m_NumBytes;
        Buffer.pAudioData = pSound->m_pData;
        Buffer.LoopCount = pSound->m_Looping ? XAUDIO2_LOOP_INFINITE : 0;
        Voice.m_pSource->SubmitSourceBuffer(&Buffer);
    }
    // A sound started paused has its buffers queued already; SetChannelPaused then only has to
    // start the source voice.
    if (Voice.m_pSource && !Paused)
        Voice.m_pSource->Start();
    return m_Voices.Take(Voice.m_Index);
}

int XAudio2Mixer::GetChannelsPlaying()
{
    return CountPlayingVoices(m_Voices, [this](SVoice& Voice) { FreeVoice(Voice); });
}

void XAudio2Mixer::SetChannelPaused(MixerChannel Channel, bool Paused)
{
    SVoice* pVoice = FindVoice(Channel);
    if (!pVoice || pVoice->m_Paused == Paused)
        return;
    pVoice->m_Paused = Paused;
    if (!pVoice->m_pSource)
        return;
    // Stop keeps the queued buffers and the place within them, so Start resumes where the sound
    // paused.
    if (Paused)
        pVoice->m_pSource->Stop();
    else
        pVoice->m_pSource->Start();
}

bool XAudio2Mixer::GetChannelPaused(MixerChannel Channel)
{
    SVoice* pVoice = FindVoice(Channel);
    return pVoice && pVoice->m_Paused;
}

bool XAudio2Mixer::IsChannelPlaying(MixerChannel Channel)
{
    return FindVoice(Channel) != nullptr;
}

void XAudio2Mixer::StopChannel(MixerChannel Channel)
{
    SVoice* pVoice = FindVoice(Channel);
    if (pVoice)
        FreeVoice(*pVoice);
}

void XAudio2Mixer::SetChannelVolume(MixerChannel Channel, float Volume)
{
    SVoice* pVoice = FindVoice(Channel);
    if (pVoice && pVoice->m_pSource)
        pVoice->m_pSource->SetVolume(ClampMixerValue(Volume, 0.0f, 1.0f));
}

void XAudio2Mixer::SetChannelPan(MixerChannel Channel, float Pan)
{
    SVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return;
    // NaN fails every comparison, so it is turned into the centre before clamping. The pan is
    // stored because ApplyOutput works from the voice's record.
    pVoice->m_Pan = std::isnan(Pan) ? 0.0f : ClampMixerValue(Pan, -1.0f, 1.0f);
    ApplyOutput(*pVoice);
}

unsigned int XAudio2Mixer::GetChannelPosition(MixerChannel Channel)
{
    SVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return 0;
    SSound& Sound = *pVoice->m_Sound;
    unsigned long long Frame = FramesPlayed(*pVoice);
    // The played count passes the length when a sound loops, and the silent clock can overshoot
    // the end by part of a step. For 44100 frames at 44100 Hz, a count of 100000 becomes 11800
    // (267 ms) when looping and 44100 (1000 ms) when not. The test also keeps the remainder from
    // dividing by zero.
    if (Sound.m_NumFrames > 0)
        Frame = Sound.m_Looping ? Frame % Sound.m_NumFrames : (Frame < Sound.m_NumFrames ? Frame : Sound.m_NumFrames);
    return unsigned((Frame * 1000) / Sound.m_Format.nSamplesPerSec);
}
