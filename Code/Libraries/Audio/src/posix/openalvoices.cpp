// openalvoices -- the OpenAL mixer's sounds, the voices that play them, and streams refilled as they play.
#include "openalmixer_local.h"

#include "platformfiles.h"

#include <cmath>

// ---- sounds ----

MixerSound OpenALMixer::CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping)
{
    if (!UseOutput() || !pData || NumBytes == 0)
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
        m_Sounds.Free(Handle);
        return 0;
    }
    return Handle;
}

MixerSound OpenALMixer::CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping)
{
    if (!UseOutput() || !pPath || Length == 0)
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
    if (fseek(pFile, pSound->m_Window.m_Start, SEEK_SET) != 0 || !(pSound->m_Decoder = OpenWindowDecoder(*pSound)))
    {
        fclose(pFile);
        m_Sounds.Free(Handle);
        return 0;
    }
    alGenBuffers(kStreamBufferCount, pSound->m_StreamBuffers);
    return Handle;
}

void OpenALMixer::ReleaseSound(MixerSound Sound)
{
    SALSound* pSound = m_Sounds.Find(Sound);
    if (!pSound || !UseOutput())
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

long long OpenALMixer::SoundFrames(const SALSound& Sound)
{
    return Sound.m_NumFrames;
}

int OpenALMixer::SoundRate(const SALSound& Sound)
{
    return Sound.m_SampleRate;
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
    MoveStreamTo(Voice);
    if (Sound.m_Looping && Sound.m_NumFrames > 0)
        StartFrame %= Sound.m_NumFrames;
    const bool Reached = sf_seek(Sound.m_Decoder, StartFrame, SEEK_SET) >= 0;
    Sound.m_EndOfData = !Reached && StartFrame > 0;
    Sound.m_FramesUnqueued = StartFrame;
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

void OpenALMixer::StopVoice(SALVoice& Voice)
{
    // Rewound, not stopped: a source later held paused must read initial, not ended.
    alSourceRewind(Voice.m_Source);
    alSourcei(Voice.m_Source, AL_BUFFER, 0);
    if (Voice.m_Group)
    {
        Voice.m_Group = 0;
        ApplyRouting(Voice);
    }
}

// Channel states advance only in Update, so that every query between two updates sees the same
// state, whatever the device's own mixing thread has done meanwhile.
MixerChannel OpenALMixer::PlaySoundFrom(MixerSound Sound, bool Paused, long long StartFrame)
{
    return StartChannel(Sound, Paused, StartFrame);
}

void OpenALMixer::StartVoice(SALVoice& Voice, SALSound& Sound, long long StartFrame)
{
    Voice.m_StartFrame = 0;
    alSourcef(Voice.m_Source, AL_GAIN, 1.0f);
    alSource3f(Voice.m_Source, AL_POSITION, 0.0f, 0.0f, -1.0f);
    if (Sound.m_IsStream)
    {
        StartStream(Voice, Sound, StartFrame > 0 ? StartFrame : 0);
    }
    else
    {
        alSourcei(Voice.m_Source, AL_BUFFER, ALint(Sound.m_Buffer));
        alSourcei(Voice.m_Source, AL_LOOPING, Sound.m_Looping ? AL_TRUE : AL_FALSE);
        // Set before the source plays, the offset is where it begins; past the end it is refused.
        if (StartFrame > 0 && StartFrame < Sound.m_NumFrames)
        {
            alSourcei(Voice.m_Source, AL_SAMPLE_OFFSET, ALint(StartFrame));
            Voice.m_StartFrame = StartFrame;
        }
    }
    // Held paused, the source stays initial until released: it has not begun.
    if (!Voice.m_Paused)
        alSourcePlay(Voice.m_Source);
}

void OpenALMixer::ApplyPaused(SALVoice& Voice)
{
    if (Voice.m_Paused)
        alSourcePause(Voice.m_Source);
    else
        alSourcePlay(Voice.m_Source);
}

void OpenALMixer::ApplyVolume(SALVoice& Voice, float Volume)
{
    alSourcef(Voice.m_Source, AL_GAIN, Volume);
}

// On the circle in front of the listener: x = pan, and never (pan, 0, 0), which OpenAL turns into a
// hard switch between the sides.
void OpenALMixer::ApplyPan(SALVoice& Voice, float Pan)
{
    alSource3f(Voice.m_Source, AL_POSITION, Pan, 0.0f, -sqrtf(1.0f - Pan * Pan));
}

long long OpenALMixer::ChannelFrame(SALVoice& Voice)
{
    SALSound& Sound = *Voice.m_Sound;
    ALint Offset = 0;
    alGetSourcei(Voice.m_Source, AL_SAMPLE_OFFSET, &Offset);
    long long Frame = Offset;
    ALint State = AL_STOPPED;
    if (Offset == 0 && Voice.m_StartFrame > 0)
        alGetSourcei(Voice.m_Source, AL_SOURCE_STATE, &State);
    if (State == AL_INITIAL)
        Frame = Voice.m_StartFrame;
    if (Sound.m_IsStream)
    {
        Frame += Sound.m_FramesUnqueued;
        if (Sound.m_NumFrames > 0)
            Frame = Sound.m_Looping ? Frame % Sound.m_NumFrames : (Frame < Sound.m_NumFrames ? Frame : Sound.m_NumFrames);
    }
    return Frame;
}
