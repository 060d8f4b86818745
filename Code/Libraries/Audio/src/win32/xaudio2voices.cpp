// xaudio2voices -- the XAudio2 mixer's sounds, the voices that play them, and streams refilled as they play.
#include "xaudio2mixer_local.h"

#include <cmath>

// The format a source voice was made in takes another sound only when the two are the same.
static bool SameFormat(const WAVEFORMATEX& A, const WAVEFORMATEX& B)
{
    // The fields that describe the sample layout decide. nAvgBytesPerSec and cbSize are not
    // compared, so a difference in those alone keeps the source voice.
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
    // The record is made only after decoding succeeds, so bad data leaves no slot taken. Until the
    // record takes m_pData, the failure path has to free it here.
    MixerSound Handle = m_Sounds.Make();
    SXA2Sound* pSound = m_Sounds.Find(Handle);
    if (!pSound)
    {
        delete[] Image.m_pData;
        return 0;
    }
    *pSound = SXA2Sound();
    pSound->m_Looping = Looping;
    pSound->m_Format = Image.m_Format;
    // The sound owns the decoded bytes from here on. XAudio2 plays them in place, so they must
    // stay until ReleaseSound deletes them.
    pSound->m_pData = Image.m_pData;
    pSound->m_NumBytes = Image.m_NumBytes;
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
    SXA2Sound* pSound = m_Sounds.Find(Handle);
    if (!pSound)
    {
        delete pStream;
        return 0;
    }
    *pSound = SXA2Sound();
    pSound->m_IsStream = true;
    pSound->m_Looping = Looping;
    pSound->m_Format = pStream->GetFormat();
    pSound->m_NumFrames = pStream->GetNumFrames();
    pSound->m_pStream = pStream;
    // 16-bit stereo has a block of 4 bytes, so each buffer is 4096 * 4 = 16384 bytes and the four
    // together take 65536.
    pSound->m_BufferBytes = kStreamBufferFrames * pSound->m_Format.nBlockAlign;
    pSound->m_pStreamBuffers = new unsigned char[kStreamBufferCount * pSound->m_BufferBytes];
    return Handle;
}

void XAudio2Mixer::ReleaseSound(MixerSound Sound)
{
    SXA2Sound* pSound = m_Sounds.Find(Sound);
    if (!pSound)
        return;
    // Destroying a voice is the one call after which XAudio2 surely holds none of the sound's bytes.
    for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
    {
        // The two tests below are separate because a voice can be free, or playing another sound,
        // while m_pSubmitted still names this one.
        SXA2Voice& Voice = m_Voices.At(i);
        if (Voice.m_Sound == pSound)
            FreeVoice(Voice);
        if (Voice.m_pSubmitted == pSound)
            DestroySourceVoice(Voice);
    }
    // Only after the loop may the memory go. A sample has no stream and a stream no m_pData; those
    // pointers are null, and deleting null does nothing.
    delete pSound->m_pStream;
    delete[] pSound->m_pStreamBuffers;
    delete[] pSound->m_pData;
    m_Sounds.Free(Sound);
}

long long XAudio2Mixer::SoundFrames(const SXA2Sound& Sound)
{
    return (long long)Sound.m_NumFrames;
}

int XAudio2Mixer::SoundRate(const SXA2Sound& Sound)
{
    return int(Sound.m_Format.nSamplesPerSec);
}

// ---- streams ----

// Fills one buffer, going round to the start when looping; returns the bytes filled.
static unsigned int ReadStreamBuffer(SXA2Sound& Sound, unsigned char* pBuffer)
{
    unsigned int Filled = 0;
    bool Rewound = false;
    while (Filled < Sound.m_BufferBytes)
    {
        // A read may return less than asked, so the loop goes on until the buffer is full or a
        // read gives nothing. A looping sound shorter than one buffer is therefore repeated within
        // it.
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

static void QueueStreamBuffer(SXA2Sound& Sound, IXAudio2SourceVoice* pSource)
{
    // XAudio2 reads this memory while it plays, so the slot at m_NextBuffer must no longer be
    // queued when it is filled.
    unsigned char* pBuffer = Sound.m_pStreamBuffers + Sound.m_NextBuffer * Sound.m_BufferBytes;
    unsigned int Bytes = ReadStreamBuffer(Sound, pBuffer);
    // The end is noticed on the first empty read, not on a short one. A 10000-frame stream that
    // does not loop queues 4096, 4096 and 1808 frames, and the fourth call sets m_EndOfData.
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

void XAudio2Mixer::StartStream(SXA2Voice& Voice, SXA2Sound& Sound)
{
    MoveStreamTo(Voice);
    // The rewind and both resets come before any queueing: the loop below stops at once if
    // m_EndOfData is left over from an earlier play. A silent voice gets the resets too, but reads
    // nothing into the buffers.
    Sound.m_pStream->Rewind();
    Sound.m_EndOfData = false;
    Sound.m_NextBuffer = 0;
    if (!Voice.m_pSource)
        return;
    for (int i = 0; i < kStreamBufferCount && !Sound.m_EndOfData; ++i)
        QueueStreamBuffer(Sound, Voice.m_pSource);
}

// The buffers queue in ring order, so the ones played are the next ones to fill.
void XAudio2Mixer::RefillStream(SXA2Voice& Voice, SXA2Sound& Sound)
{
    if (!Voice.m_pSource)
        return;
    XAUDIO2_VOICE_STATE State;
    Voice.m_pSource->GetState(&State, XAUDIO2_VOICE_NOSAMPLESPLAYED);
    // With one buffer still queued, Free starts at 3 and three are filled, fewer if the data ends
    // first.
    for (int Free = kStreamBufferCount - int(State.BuffersQueued); Free > 0 && !Sound.m_EndOfData; --Free)
        QueueStreamBuffer(Sound, Voice.m_pSource);
}

// ---- voices ----

bool XAudio2Mixer::MakeSourceVoice(SXA2Voice& Voice, const SXA2Sound& Sound)
{
    if (Voice.m_pSource && SameFormat(Voice.m_SourceFormat, Sound.m_Format))
        return true;
    // The old voice goes first, which also clears m_pSubmitted. If the new one cannot be made,
    // m_pSource stays null and the next sound tries again.
    DestroySourceVoice(Voice);
    if (FAILED(m_pEngine->CreateSourceVoice(&Voice.m_pSource, &Sound.m_Format)))
    {
        Voice.m_pSource = nullptr;
        return false;
    }
    Voice.m_SourceFormat = Sound.m_Format;
    return true;
}

void XAudio2Mixer::DestroySourceVoice(SXA2Voice& Voice)
{
    if (Voice.m_pSource)
        Voice.m_pSource->DestroyVoice();
    Voice.m_pSource = nullptr;
    Voice.m_pSubmitted = nullptr;
}

unsigned long long XAudio2Mixer::FramesPlayed(SXA2Voice& Voice)
{
    if (!Voice.m_pSource)
        return (unsigned long long)Voice.m_SilentFrames;
    XAUDIO2_VOICE_STATE State;
    Voice.m_pSource->GetState(&State);
    // With m_StartSamples at 44100 and SamplesPlayed at 50000, the sound has played 5900 frames.
    return State.SamplesPlayed - Voice.m_StartSamples;
}

bool XAudio2Mixer::QueryEnded(SXA2Voice& Voice)
{
    SXA2Sound& Sound = *Voice.m_Sound;
    if (!Voice.m_pSource)
        return !Sound.m_Looping && FramesPlayed(Voice) >= Sound.m_NumFrames;
    XAUDIO2_VOICE_STATE State;
    Voice.m_pSource->GetState(&State, XAUDIO2_VOICE_NOSAMPLESPLAYED);
    // A looping sample keeps its one buffer queued and so does not end by itself. For a stream an
    // empty queue is not enough, as playback may have outrun the refills; Update refills before it
    // asks here.
    return State.BuffersQueued == 0 && (!Sound.m_IsStream || Sound.m_EndOfData);
}

void XAudio2Mixer::StopVoice(SXA2Voice& Voice)
{
    if (!Voice.m_pSource)
        return;
    // Stopping comes before the flush, because a flush on a running voice leaves the current
    // buffer in place. m_pSubmitted is kept, so ReleaseSound still destroys this voice before
    // freeing the bytes.
    Voice.m_pSource->Stop();
    Voice.m_pSource->FlushSourceBuffers();
}

// Channel states advance only in Update, so that every query between two updates sees the same
// state, whatever XAudio2's own thread has played meanwhile.
bool XAudio2Mixer::PrepareVoice(SXA2Voice& Voice, const SXA2Sound& Sound)
{
    return !m_pEngine || MakeSourceVoice(Voice, Sound);
}

void XAudio2Mixer::StartVoice(SXA2Voice& Voice, SXA2Sound& Sound, long long)
{
    // Pan is centred before ApplyOutput below, which builds the matrix from it.
    Voice.m_Pan = 0.0f;
    Voice.m_SilentFrames = 0.0;
    if (Voice.m_pSource)
    {
        XAUDIO2_VOICE_STATE State;
        Voice.m_pSource->GetState(&State);
        // The baseline is read before anything is submitted, so frames of an earlier sound on this
        // voice do not count.
        Voice.m_StartSamples = State.SamplesPlayed;
        Voice.m_pSubmitted = &Sound;
        Voice.m_pSource->SetVolume(1.0f);
        ApplyOutput(Voice);
    }
    if (Sound.m_IsStream)
    {
        StartStream(Voice, Sound);
    }
    else if (Voice.m_pSource)
    {
        XAUDIO2_BUFFER Buffer = {};
        Buffer.AudioBytes = Sound.m_NumBytes;
        Buffer.pAudioData = Sound.m_pData;
        // An infinite loop count with no loop region set repeats the whole buffer.
        Buffer.LoopCount = Sound.m_Looping ? XAUDIO2_LOOP_INFINITE : 0;
        Voice.m_pSource->SubmitSourceBuffer(&Buffer);
    }
    // A paused voice has its buffers queued but is not started; ApplyPaused starts it later.
    if (Voice.m_pSource && !Voice.m_Paused)
        Voice.m_pSource->Start();
}

void XAudio2Mixer::ApplyPaused(SXA2Voice& Voice)
{
    if (!Voice.m_pSource)
        return;
    // Nothing is flushed here, so the voice resumes where it stopped.
    if (Voice.m_Paused)
        Voice.m_pSource->Stop();
    else
        Voice.m_pSource->Start();
}

void XAudio2Mixer::ApplyVolume(SXA2Voice& Voice, float Volume)
{
    if (Voice.m_pSource)
        Voice.m_pSource->SetVolume(Volume);
}

void XAudio2Mixer::ApplyPan(SXA2Voice& Voice, float Pan)
{
    // The pan is stored because ApplyOutput rebuilds the whole matrix from it, also when only the
    // group or the dry level changes.
    Voice.m_Pan = Pan;
    ApplyOutput(Voice);
}

long long XAudio2Mixer::ChannelFrame(SXA2Voice& Voice)
{
    SXA2Sound& Sound = *Voice.m_Sound;
    unsigned long long Frame = FramesPlayed(Voice);
    // For a sound of 1000 frames with 2500 played, a looping one is at 500 and any other is held
    // at 1000. The test for zero frames keeps the remainder from dividing by zero.
    if (Sound.m_NumFrames > 0)
        Frame = Sound.m_Looping ? Frame % Sound.m_NumFrames : (Frame < Sound.m_NumFrames ? Frame : Sound.m_NumFrames);
    return (long long)Frame;
}
