// openalvoices -- the OpenAL mixer's sounds, the voices that play them, and streams refilled as they play.
#include "openalmixer_local.h"

#include "platformfiles.h"

#include <cmath>

// ---- sounds ----

MixerSound OpenALMixer::CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping)
{
    // Zero is the failure result throughout: no current context, no data, a full pool or a failed
    // decode all give a handle that names no sound.
    if (!UseContext() || !pData || NumBytes == 0)
        return 0;
    MixerSound Handle = m_Sounds.Make();
    SALSound* pSound = m_Sounds.Find(Handle);
    if (!pSound)
        return 0;
    *pSound = SALSound();
    pSound->m_Looping = Looping;
    pSound->m_Buffer = DecodeSample(pData, NumBytes, *pSound);
    if (!pSound->m_Buffer)
    {
        // The slot was claimed before decoding, so it is given back here; otherwise each
        // undecodable sound would use up one place in the pool.
        m_Sounds.Free(Handle);
        return 0;
    }
    return Handle;
}

// The sound owns the opened file and its decoder from here until ReleaseSound. No audio is queued
// yet: StartStream does that when a voice plays the stream.
MixerSound OpenALMixer::CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping)
{
    if (!UseContext() || !pPath || Length == 0)
        return 0;
    char Reason[128];
    FILE* pFile = PlatformOpenRegularFile(pPath, Reason, sizeof(Reason));
    if (!pFile)
    {
        PrintAudioMessage("Audio: cannot open the stream %s\n", pPath);
        return 0;
    }
    MixerSound Handle = m_Sounds.Make();
    SALSound* pSound = m_Sounds.Find(Handle);
    if (!pSound)
    {
        fclose(pFile);
        return 0;
    }
    *pSound = SALSound();
    pSound->m_IsStream = true;
    pSound->m_Looping = Looping;
    pSound->m_Window.m_File = pFile;
    pSound->m_Window.m_Start = long(FileOffset);
    pSound->m_Window.m_Length = long(Length);
    // The file is positioned at the window's start before the decoder is opened. A failure of
    // either step leaves no decoder to close, so only the file and the slot are undone.
    if (fseek(pFile, pSound->m_Window.m_Start, SEEK_SET) != 0 || !(pSound->m_Decoder = OpenWindowDecoder(*pSound)))
    {
        fclose(pFile);
        m_Sounds.Free(Handle);
        return 0;
    }
    alGenBuffers(kStreamBufferCount, pSound->m_StreamBuffers);
    return Handle;
}

// Voices go first, then buffers, then the decoder, then the file it reads from. OpenAL refuses to
// delete a buffer still attached to a source, and a voice left alone would point at a freed sound.
void OpenALMixer::ReleaseSound(MixerSound Sound)
{
    SALSound* pSound = m_Sounds.Find(Sound);
    if (!pSound || !UseContext())
        return;
    for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
        if (m_Voices.At(i).m_Sound == pSound)
            FreeVoice(m_Voices.At(i));
    if (pSound->m_IsStream)
    {
        alDeleteBuffers(kStreamBufferCount, pSound->m_StreamBuffers);
        sf_close(pSound->m_Decoder);
        fclose(pSound->m_Window.m_File);
    }
    else
    {
        alDeleteBuffers(1, &pSound->m_Buffer);
    }
    m_Sounds.Free(Sound);
}

// Milliseconds, rounded down: 66150 frames at 44100 Hz give 1500. The product is formed in 64
// bits, so long sounds do not overflow before the division.
unsigned int OpenALMixer::GetSoundLength(MixerSound Sound)
{
    SALSound* pSound = m_Sounds.Find(Sound);
    if (!pSound || pSound->m_SampleRate <= 0 || pSound->m_NumFrames <= 0)
        return 0;
    return unsigned((pSound->m_NumFrames * 1000) / pSound->m_SampleRate);
}

// ---- streams ----

static bool QueueStreamBuffer(SALSound& Sound, ALuint Source, ALuint Buffer, short* pScratch)
{
    // One scratch buffer serves all streams, because alBufferData copies the samples before the
    // next decode overwrites them.
    int Frames = ReadStreamFrames(Sound, pScratch);
    if (Frames == 0)
    {
        Sound.m_EndOfData = true;
        return false;
    }
    // The size is in bytes, two per sample: 4096 stereo frames make 16384. The last buffer of a
    // stream may be shorter.
    alBufferData(Buffer, BufferFormat(Sound.m_NumChannels), pScratch, Frames * Sound.m_NumChannels * 2, Sound.m_SampleRate);
    alSourceQueueBuffers(Source, 1, &Buffer);
    return true;
}

// A stream started part-way decodes from there, and counts the frames skipped as played, so that
// its position reads from where it began; one that cannot get there has nothing more to play.
void OpenALMixer::StartStream(SALVoice& Voice, SALSound& Sound, long long StartFrame)
{
    // A stream has one decoder and one set of buffers, so it can play on one voice at a time. The
    // old voice must let go of the buffers before they are refilled, since OpenAL rejects new data
    // for a queued buffer.
    if (Sound.m_StreamVoice)
        FreeVoice(*Sound.m_StreamVoice);
    // A looping start beyond the end wraps: frame 100000 of a 44100-frame loop becomes 11800.
    if (Sound.m_Looping && Sound.m_NumFrames > 0)
        StartFrame %= Sound.m_NumFrames;
    Sound.m_StreamVoice = &Voice;
    const bool Reached = sf_seek(Sound.m_Decoder, StartFrame, SEEK_SET) >= 0;
    Sound.m_EndOfData = !Reached && StartFrame > 0;
    Sound.m_FramesUnqueued = StartFrame;
    // The voice may have played a looping sample before. A looping source would repeat its queue
    // and report no buffers as processed, so refilling would stall; a stream loops in
    // ReadStreamFrames instead.
    alSourcei(Voice.m_Source, AL_LOOPING, AL_FALSE);
    for (int i = 0; i < kStreamBufferCount && !Sound.m_EndOfData; ++i)
        if (!QueueStreamBuffer(Sound, Voice.m_Source, Sound.m_StreamBuffers[i], m_StreamBuffer))
            break;
}

// Takes back each played buffer, adds its length to the stream's position and queues it again with
// fresh data. After the end of the data, buffers are only taken back, so the queue drains to
// nothing.
void OpenALMixer::RefillStream(SALVoice& Voice, SALSound& Sound)
{
    ALint Processed = 0;
    alGetSourcei(Voice.m_Source, AL_BUFFERS_PROCESSED, &Processed);
    while (Processed-- > 0)
    {
        ALuint Buffer = 0;
        alSourceUnqueueBuffers(Voice.m_Source, 1, &Buffer);
        ALint Bytes = 0;
        alGetBufferi(Buffer, AL_SIZE, &Bytes);
        // Bytes back to frames: 16384 bytes of stereo are 4096 frames. Taking a buffer off the
        // queue lowers the source's own offset by the same amount, so the sum in
        // GetChannelPosition stays continuous.
        Sound.m_FramesUnqueued += Bytes / (2 * Sound.m_NumChannels);
        if (!Sound.m_EndOfData)
            QueueStreamBuffer(Sound, Voice.m_Source, Buffer, m_StreamBuffer);
    }
    // Stopped with data still queued: the update came too late and the source ran dry.
    ALint State = AL_STOPPED;
    ALint Queued = 0;
    alGetSourcei(Voice.m_Source, AL_SOURCE_STATE, &State);
    alGetSourcei(Voice.m_Source, AL_BUFFERS_QUEUED, &Queued);
    // The pause flag matters because alSourcePause does nothing to a source that has already
    // stopped: such a voice would otherwise start to sound while paused.
    if (State == AL_STOPPED && Queued > 0 && !Voice.m_Paused)
        alSourcePlay(Voice.m_Source);
}

void OpenALMixer::RefillStreams()
{
    for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
    {
        SALVoice& Voice = m_Voices.At(i);
        if (Voice.m_Sound && Voice.m_Sound->m_IsStream)
            RefillStream(Voice, *Voice.m_Sound);
    }
}

// ---- voices ----

bool OpenALMixer::QueryEnded(SALVoice& Voice)
{
    ALint State = AL_STOPPED;
    alGetSourcei(Voice.m_Source, AL_SOURCE_STATE, &State);
    if (State != AL_STOPPED)
        return false;
    // A stopped sample is finished, but a stopped stream may just have run dry. It has ended only
    // when the decoder has no more data and no queued buffer is left unplayed. The voice must hold
    // a sound.
    if (!Voice.m_Sound->m_IsStream)
        return true;
    ALint Queued = 0;
    ALint Processed = 0;
    alGetSourcei(Voice.m_Source, AL_BUFFERS_QUEUED, &Queued);
    alGetSourcei(Voice.m_Source, AL_BUFFERS_PROCESSED, &Processed);
    return Voice.m_Sound->m_EndOfData && Processed == Queued;
}

void OpenALMixer::FreeVoice(SALVoice& Voice)
{
    // Rewound, not stopped: a source later held paused must read initial, not ended.
    alSourceRewind(Voice.m_Source);
    // Detaching buffers, which also clears a stream's queue, is allowed only on an initial or
    // stopped source, so the rewind has to come first.
    alSourcei(Voice.m_Source, AL_BUFFER, 0);
    if (Voice.m_Group)
    {
        // Cleared before the routing is applied, so that ApplyRouting sees a voice without a group
        // and the next sound does not inherit the effect.
        Voice.m_Group = 0;
        ApplyRouting(Voice);
    }
    ReleaseVoiceSlot(m_Voices, Voice);
}

// Channel states advance only in Update, so that every query between two updates sees the same
// state, whatever the device's own mixing thread has done meanwhile.
SALVoice* OpenALMixer::FindVoice(MixerChannel Channel)
{
    if (!UseContext())
        return nullptr;
    return FindPlayingVoice(m_Voices, Channel, [this](SALVoice& Voice) { FreeVoice(Voice); });
}

SALVoice& OpenALMixer::TakeVoice()
{
    return TakeOldestVoice(m_Voices, [this](SALVoice& Voice) { FreeVoice(Voice); });
}

MixerChannel OpenALMixer::PlaySound(MixerSound Sound, bool Paused)
{
    return PlaySoundFrom(Sound, Paused, 0);
}

MixerChannel OpenALMixer::PlaySoundFrom(MixerSound Sound, bool Paused, long long StartFrame)
{
    SALSound* pSound = m_Sounds.Find(Sound);
    // Checked before TakeVoice, so that a play that cannot succeed does not cut off another sound.
    if (!pSound || m_Voices.GetNumSlots() == 0 || !UseContext())
        return 0;
    SALVoice& Voice = TakeVoice();
    Voice.m_Sound = pSound;
    Voice.m_Paused = Paused;
    Voice.m_StartOrder = ++m_PlayCount;
    Voice.m_StartFrame = 0;
    // A reused source keeps its last gain and position, so both are reset: full volume, and
    // straight ahead, which is pan 0.
    alSourcef(Voice.m_Source, AL_GAIN, 1.0f);
    alSource3f(Voice.m_Source, AL_POSITION, 0.0f, 0.0f, -1.0f);
    if (pSound->m_IsStream)
    {
        // A negative start counts as 0. With nothing to queue, the source stops as soon as it is
        // played, and QueryEnded then reports the end.
        StartStream(Voice, *pSound, StartFrame > 0 ? StartFrame : 0);
    }
    else
    {
        // The buffer is attached before the offset is set, since the offset refers to the attached
        // buffer.
        alSourcei(Voice.m_Source, AL_BUFFER, ALint(pSound->m_Buffer));
        alSourcei(Voice.m_Source, AL_LOOPING, pSound->m_Looping ? AL_TRUE : AL_FALSE);
        // Set before the source plays, the offset is where it begins; past the end it is refused.
        if (StartFrame > 0 && StartFrame < pSound->m_NumFrames)
        {
            alSourcei(Voice.m_Source, AL_SAMPLE_OFFSET, ALint(StartFrame));
            Voice.m_StartFrame = StartFrame;
        }
    }
    // Held paused, the source stays initial until released: it has not begun.
    if (!Paused)
        alSourcePlay(Voice.m_Source);
    return m_Voices.Take(Voice.m_Index);
}

int OpenALMixer::GetChannelsPlaying()
{
    if (!UseContext())
        return 0;
    return CountPlayingVoices(m_Voices, [this](SALVoice& Voice) { FreeVoice(Voice); });
}

void OpenALMixer::SetChannelPaused(MixerChannel Channel, bool Paused)
{
    SALVoice* pVoice = FindVoice(Channel);
    // The equality test is needed: alSourcePlay on a source that is already playing would restart
    // it from the beginning.
    if (!pVoice || pVoice->m_Paused == Paused)
        return;
    pVoice->m_Paused = Paused;
    if (Paused)
        alSourcePause(pVoice->m_Source);
    else
        alSourcePlay(pVoice->m_Source);
}

bool OpenALMixer::GetChannelPaused(MixerChannel Channel)
{
    SALVoice* pVoice = FindVoice(Channel);
    return pVoice && pVoice->m_Paused;
}

bool OpenALMixer::IsChannelPlaying(MixerChannel Channel)
{
    return FindVoice(Channel) != nullptr;
}

void OpenALMixer::StopChannel(MixerChannel Channel)
{
    SALVoice* pVoice = FindVoice(Channel);
    if (pVoice)
        FreeVoice(*pVoice);
}

void OpenALMixer::SetChannelVolume(MixerChannel Channel, float Volume)
{
    SALVoice* pVoice = FindVoice(Channel);
    if (pVoice)
        alSourcef(pVoice->m_Source, AL_GAIN, ClampMixerValue(Volume, 0.0f, 1.0f));
}

void OpenALMixer::SetChannelPan(MixerChannel Channel, float Pan)
{
    SALVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return;
    // On the circle in front of the listener: x = pan, and never (pan, 0, 0), which OpenAL turns
    // into a hard switch between the sides.
    float X = std::isnan(Pan) ? 0.0f : ClampMixerValue(Pan, -1.0f, 1.0f);
    // The distance from the listener stays 1: pan 0.6 gives (0.6, 0, -0.8). The clamp above keeps
    // the root's argument from going negative.
    alSource3f(pVoice->m_Source, AL_POSITION, X, 0.0f, -sqrtf(1.0f - X * X));
}

unsigned int OpenALMixer::GetChannelPosition(MixerChannel Channel)
{
    SALVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return 0;
    SALSound& Sound = *pVoice->m_Sound;
    ALint Offset = 0;
    alGetSourcei(pVoice->m_Source, AL_SAMPLE_OFFSET, &Offset);
    long long Frame = Offset;
    ALint State = AL_STOPPED;
    // The state is asked for only when offset 0 is ambiguous: either the source has not begun, and
    // the stored start frame applies, or it is really at frame 0, as after a loop.
    if (Offset == 0 && pVoice->m_StartFrame > 0)
        alGetSourcei(pVoice->m_Source, AL_SOURCE_STATE, &State);
    if (State == AL_INITIAL)
        Frame = pVoice->m_StartFrame;
    if (Sound.m_IsStream)
    {
        // The source's offset counts from the front of its present queue. With 8192 frames taken
        // back and an offset of 1000 the stream is at frame 9192, or 208 ms at 44100 Hz. Looping
        // streams wrap this total; others stop at the length.
        Frame += Sound.m_FramesUnqueued;
        if (Sound.m_NumFrames > 0)
            Frame = Sound.m_Looping ? Frame % Sound.m_NumFrames : (Frame < Sound.m_NumFrames ? Frame : Sound.m_NumFrames);
    }
    return unsigned((Frame * 1000) / Sound.m_SampleRate);
}
