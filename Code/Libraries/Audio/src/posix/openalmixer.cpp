// openalmixer -- the mixer over OpenAL Soft, with sound files decoded by libsndfile.
#include "openalmixer.h"

#include "platformdebugoutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

static const int s_StreamBufferCount = 4;        // fewer or shorter buffers lose audio at 30 updates a second
static const int s_StreamBufferFrames = 4096;
static const int s_RenderBlockFrames = 1024;     // streams refill between blocks of a long loopback render
static const float s_MaxRenderStep = 10.0f;      // a longer gap (a stopped process) is cut to this
static const int s_MaxGroups = 4;
static const int s_MaxDSPs = 4;
static const unsigned int s_IndexMask = 0xFFFF;  // handles: generation in the high half, slot + 1 in the low

struct OpenALMixer::SVoice
{
    ALuint m_Source;
    unsigned int m_Generation;         // 1 to 65535; changes whenever the voice is freed
    SSound* m_Sound;                   // null when the voice is free
    bool m_Paused;
    bool m_Ended;                      // found stopped for good by the last Update
    MixerGroup m_Group;
    unsigned long long m_StartOrder;
};

struct OpenALMixer::SSound
{
    unsigned int m_Generation;
    bool m_IsStream;
    bool m_Looping;
    int m_NumChannels;
    int m_SampleRate;
    long long m_NumFrames;
    ALuint m_Buffer;                   // a sample's whole content

    // A stream: a window of a file decoded while it plays on its one voice.
    FILE* m_File;
    long m_WindowStart;
    long m_WindowLength;
    long m_WindowPos;
    SNDFILE* m_Decoder;
    ALuint m_StreamBuffers[s_StreamBufferCount];
    SVoice* m_StreamVoice;
    bool m_EndOfData;                  // nothing more to queue
    long long m_FramesUnqueued;        // frames of buffers already played and taken back
};

struct OpenALMixer::SGroup
{
    bool m_InUse;
    unsigned int m_Generation;
    ALuint m_Slot;                     // auxiliary effect slot, 0 without effects
    MixerDSP m_DSP;
};

struct OpenALMixer::SDSP
{
    bool m_InUse;
    unsigned int m_Generation;
    ALuint m_Effect;
    ALuint m_DryFilter;
    MixerGroup m_Group;
    float m_Parameters[ERP_Count];
};

// Only one context is current per process; every entry point makes its own current first.
static void* s_CurrentContext = nullptr;

static unsigned int NextGeneration(unsigned int Generation)
{
    Generation = (Generation + 1) & 0xFFFF;
    return Generation ? Generation : 1;
}

static unsigned int MakeHandle(unsigned int Generation, int Index)
{
    return (Generation << 16) | unsigned(Index + 1);
}

static void PrintAudioMessage(const char* pFormat, const char* pDetail)
{
    char Text[512];
    snprintf(Text, sizeof(Text), pFormat, pDetail);
    PlatformDebugOutput(Text);
}

// The sound libraries beneath OpenAL (ALSA above all) print their complaints on standard error,
// which on a terminal lands in the middle of the game's screen. Device calls run with it muted.
static int MuteStandardError()
{
    fflush(stderr);
    int Saved = dup(STDERR_FILENO);
    int Null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (Null >= 0)
    {
        dup2(Null, STDERR_FILENO);
        close(Null);
    }
    return Saved;
}

static void RestoreStandardError(int Saved)
{
    if (Saved < 0)
        return;
    fflush(stderr);
    dup2(Saved, STDERR_FILENO);
    close(Saved);
}

static float MillibelsToGain(float Millibels)
{
    return powf(10.0f, Millibels / 2000.0f);
}

// Clamps into [Low, High]; NaN becomes Low.
static float ClampFloat(float Value, float Low, float High)
{
    if (!(Value >= Low))
        return Low;
    return Value > High ? High : Value;
}

void ConvertReverbParameters(const float* pParameters, SEFXReverb& Reverb)
{
    Reverb.m_DryGain = ClampFloat(MillibelsToGain(pParameters[ERP_DryLevel]), 0.0f, 1.0f);
    Reverb.m_Gain = ClampFloat(MillibelsToGain(pParameters[ERP_Room]), 0.0f, 1.0f);
    Reverb.m_GainHF = ClampFloat(MillibelsToGain(pParameters[ERP_RoomHF]), 0.0f, 1.0f);
    Reverb.m_RoomRolloffFactor = ClampFloat(pParameters[ERP_RoomRolloff], 0.0f, 10.0f);
    Reverb.m_DecayTime = ClampFloat(pParameters[ERP_DecayTime], 0.1f, 20.0f);
    Reverb.m_DecayHFRatio = ClampFloat(pParameters[ERP_DecayHFRatio], 0.1f, 2.0f);
    Reverb.m_ReflectionsGain = ClampFloat(MillibelsToGain(pParameters[ERP_ReflectionsLevel]), 0.0f, 3.16f);
    Reverb.m_ReflectionsDelay = ClampFloat(pParameters[ERP_ReflectionsDelay], 0.0f, 0.3f);
    Reverb.m_LateReverbGain = ClampFloat(MillibelsToGain(pParameters[ERP_ReverbLevel]), 0.0f, 10.0f);
    Reverb.m_LateReverbDelay = ClampFloat(pParameters[ERP_ReverbDelay], 0.0f, 0.1f);
    Reverb.m_Diffusion = ClampFloat(pParameters[ERP_Diffusion] / 100.0f, 0.0f, 1.0f);
    Reverb.m_Density = ClampFloat(pParameters[ERP_Density] / 100.0f, 0.0f, 1.0f);
    Reverb.m_HFReference = ClampFloat(pParameters[ERP_HFReference], 1000.0f, 20000.0f);
}

// ---- libsndfile input: a block of memory, or a window of an open file ----

struct SMemoryInput
{
    const unsigned char* m_pData;
    sf_count_t m_Size;
    sf_count_t m_Pos;
};

static sf_count_t MemoryLength(void* pUser)
{
    return static_cast<SMemoryInput*>(pUser)->m_Size;
}

static sf_count_t MemorySeek(sf_count_t Offset, int Whence, void* pUser)
{
    SMemoryInput& Input = *static_cast<SMemoryInput*>(pUser);
    sf_count_t Base = Whence == SEEK_CUR ? Input.m_Pos : Whence == SEEK_END ? Input.m_Size : 0;
    sf_count_t Pos = Base + Offset;
    if (Pos < 0 || Pos > Input.m_Size)
        return -1;
    Input.m_Pos = Pos;
    return Pos;
}

static sf_count_t MemoryRead(void* pBuffer, sf_count_t Count, void* pUser)
{
    SMemoryInput& Input = *static_cast<SMemoryInput*>(pUser);
    sf_count_t Available = Input.m_Size - Input.m_Pos;
    if (Count > Available)
        Count = Available;
    if (Count <= 0)
        return 0;
    memcpy(pBuffer, Input.m_pData + Input.m_Pos, size_t(Count));
    Input.m_Pos += Count;
    return Count;
}

static sf_count_t MemoryTell(void* pUser)
{
    return static_cast<SMemoryInput*>(pUser)->m_Pos;
}

static sf_count_t NoWrite(const void*, sf_count_t, void*)
{
    return 0;
}

static sf_count_t WindowLength(void* pUser)
{
    return static_cast<OpenALMixer::SSound*>(pUser)->m_WindowLength;
}

static sf_count_t WindowSeek(sf_count_t Offset, int Whence, void* pUser)
{
    OpenALMixer::SSound& Sound = *static_cast<OpenALMixer::SSound*>(pUser);
    sf_count_t Base = Whence == SEEK_CUR ? Sound.m_WindowPos : Whence == SEEK_END ? Sound.m_WindowLength : 0;
    sf_count_t Pos = Base + Offset;
    if (Pos < 0 || Pos > Sound.m_WindowLength)
        return -1;
    if (fseek(Sound.m_File, long(Sound.m_WindowStart + Pos), SEEK_SET) != 0)
        return -1;
    Sound.m_WindowPos = long(Pos);
    return Pos;
}

static sf_count_t WindowRead(void* pBuffer, sf_count_t Count, void* pUser)
{
    OpenALMixer::SSound& Sound = *static_cast<OpenALMixer::SSound*>(pUser);
    sf_count_t Available = Sound.m_WindowLength - Sound.m_WindowPos;
    if (Count > Available)
        Count = Available;
    if (Count <= 0)
        return 0;
    size_t Read = fread(pBuffer, 1, size_t(Count), Sound.m_File);
    Sound.m_WindowPos += long(Read);
    return sf_count_t(Read);
}

static sf_count_t WindowTell(void* pUser)
{
    return static_cast<OpenALMixer::SSound*>(pUser)->m_WindowPos;
}

static ALenum BufferFormat(int NumChannels)
{
    return NumChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Checks what the decoder found; prints why a sound cannot play and answers false.
static bool CanPlay(const SF_INFO& Info)
{
    if (Info.channels != 1 && Info.channels != 2)
    {
        char Count[16];
        snprintf(Count, sizeof(Count), "%d", Info.channels);
        PrintAudioMessage("Audio: a sound with %s channels cannot play (mono and stereo can)\n", Count);
        return false;
    }
    if (Info.samplerate <= 0)
    {
        PrintAudioMessage("Audio: a sound has no sample rate%s\n", "");
        return false;
    }
    return true;
}

// ---- construction ----

OpenALMixer::OpenALMixer(EMixerOutput Output, const char* pWavFile)
    : m_Output(Output)
    , m_IsLoopback(false)
    , m_Device(nullptr)
    , m_Context(nullptr)
    , m_HasEffects(false)
    , m_Voices(nullptr)
    , m_NumVoices(0)
    , m_PlayCount(0)
    , m_Sounds(nullptr)
    , m_NumSoundSlots(0)
    , m_Groups(new SGroup[s_MaxGroups]())
    , m_NumGroups(s_MaxGroups)
    , m_DSPs(new SDSP[s_MaxDSPs]())
    , m_NumDSPs(s_MaxDSPs)
    , m_ElapsedTime(0.0)
    , m_RenderedFrames(0)
    , m_RenderBuffer(new float[s_RenderBlockFrames * 2])
    , m_RenderCallback(nullptr)
    , m_RenderUserData(nullptr)
    , m_WavFile(nullptr)
    , m_pWavFileName(pWavFile)
    , m_StreamBuffer(new short[s_StreamBufferFrames * 2])
{
    for (int i = 0; i < m_NumGroups; ++i)
        m_Groups[i].m_Generation = 1;
    for (int i = 0; i < m_NumDSPs; ++i)
        m_DSPs[i].m_Generation = 1;
}

OpenALMixer::~OpenALMixer()
{
    CloseDevice();
    if (m_WavFile)
        sf_close(static_cast<SNDFILE*>(m_WavFile));
    delete[] m_Voices;
    delete[] m_Sounds;
    delete[] m_Groups;
    delete[] m_DSPs;
    delete[] m_RenderBuffer;
    delete[] m_StreamBuffer;
}

// The game never destroys its mixer, and OpenAL complains on standard error about every device
// still open when the process ends; so mixers whose device is open are given back at exit.
static const int s_MaxLiveMixers = 8;
static OpenALMixer* s_LiveMixers[s_MaxLiveMixers] = {};

static void CloseLiveMixersAtExit()
{
    for (int i = 0; i < s_MaxLiveMixers; ++i)
        if (s_LiveMixers[i])
            s_LiveMixers[i]->CloseDevice();
}

static void AddLiveMixer(OpenALMixer* pMixer)
{
    static bool s_Registered = false;
    if (!s_Registered)
        s_Registered = atexit(CloseLiveMixersAtExit) == 0;
    for (int i = 0; i < s_MaxLiveMixers; ++i)
        if (!s_LiveMixers[i])
        {
            s_LiveMixers[i] = pMixer;
            return;
        }
}

static void RemoveLiveMixer(OpenALMixer* pMixer)
{
    for (int i = 0; i < s_MaxLiveMixers; ++i)
        if (s_LiveMixers[i] == pMixer)
            s_LiveMixers[i] = nullptr;
}

void OpenALMixer::CloseDevice()
{
    RemoveLiveMixer(this);
    if (UseContext())
    {
        for (int i = 0; i < m_NumVoices; ++i)
            if (m_Voices[i].m_Sound)
                FreeVoice(m_Voices[i]);
        for (int i = 0; i < m_NumSoundSlots; ++i)
            if (m_Sounds[i])
                ReleaseSound(MakeHandle(m_Sounds[i]->m_Generation, i));
        for (int i = 0; i < m_NumDSPs; ++i)
            if (m_DSPs[i].m_InUse)
                ReleaseDSP(MakeHandle(m_DSPs[i].m_Generation, i));
        for (int i = 0; i < m_NumGroups; ++i)
            if (m_Groups[i].m_InUse)
                ReleaseChannelGroup(MakeHandle(m_Groups[i].m_Generation, i));
        for (int i = 0; i < m_NumVoices; ++i)
            alDeleteSources(1, &m_Voices[i].m_Source);
        alcMakeContextCurrent(nullptr);
        s_CurrentContext = nullptr;
        alcDestroyContext(static_cast<ALCcontext*>(m_Context));
        m_Context = nullptr;
    }
    if (m_Device)
    {
        int Saved = MuteStandardError();
        alcCloseDevice(static_cast<ALCdevice*>(m_Device));
        RestoreStandardError(Saved);
        m_Device = nullptr;
    }
    m_NumVoices = 0;
}

bool OpenALMixer::UseContext()
{
    if (!m_Context)
        return false;
    if (s_CurrentContext != m_Context)
    {
        alcMakeContextCurrent(static_cast<ALCcontext*>(m_Context));
        s_CurrentContext = m_Context;
    }
    return true;
}

bool OpenALMixer::OpenDevice(int MaxChannels)
{
    int Saved = MuteStandardError();
    ALCdevice* pDevice = alcOpenDevice(nullptr);
    ALCcontext* pContext = nullptr;
    if (pDevice)
    {
        const ALCint Attributes[] = { ALC_MONO_SOURCES, MaxChannels > 255 ? MaxChannels : 255, 0 };
        pContext = alcCreateContext(pDevice, Attributes);
        if (!pContext)
        {
            alcCloseDevice(pDevice);
            pDevice = nullptr;
        }
    }
    RestoreStandardError(Saved);
    m_Device = pDevice;
    m_Context = pContext;
    if (pContext)
        AddLiveMixer(this);
    return pContext != nullptr;
}

bool OpenALMixer::OpenLoopbackDevice(int MaxChannels)
{
    ALCdevice* pDevice = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!pDevice)
        return false;
    // Fixed output: no head-related filtering or limiter may shape what is rendered.
    const ALCint Attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
        ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
        ALC_FREQUENCY, s_SampleRate,
        ALC_HRTF_SOFT, ALC_FALSE,
        ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
        ALC_MONO_SOURCES, MaxChannels > 255 ? MaxChannels : 255,
        0,
    };
    ALCcontext* pContext = alcCreateContext(pDevice, Attributes);
    if (!pContext)
    {
        alcCloseDevice(pDevice);
        return false;
    }
    m_Device = pDevice;
    m_Context = pContext;
    m_IsLoopback = true;
    AddLiveMixer(this);
    return true;
}

bool OpenALMixer::Init(int MaxChannels)
{
    if (m_Context)
        return false;
    if (MaxChannels < 0)
        MaxChannels = 0;
    if (MaxChannels > int(s_IndexMask) - 1)
        MaxChannels = int(s_IndexMask) - 1;

    if (m_Output == EMO_Device && !OpenDevice(MaxChannels))
    {
        // Said once per run: a test or a tool may make many mixers.
        static bool s_Told = false;
        if (!s_Told)
            PlatformDebugOutput("Audio: no sound device could be opened; the game runs without sound.\n");
        s_Told = true;
    }
    if (!m_Context && !OpenLoopbackDevice(MaxChannels))
    {
        PlatformDebugOutput("Audio: the loopback device could not be opened; nothing will play.\n");
        return false;
    }
    UseContext();
    alDistanceModel(AL_NONE);
    m_HasEffects = alcIsExtensionPresent(static_cast<ALCdevice*>(m_Device), "ALC_EXT_EFX") == ALC_TRUE;

    m_Voices = new SVoice[MaxChannels > 0 ? MaxChannels : 1]();
    m_NumVoices = 0;
    for (int i = 0; i < MaxChannels; ++i)
    {
        ALuint Source = 0;
        alGetError();
        alGenSources(1, &Source);
        if (alGetError() != AL_NO_ERROR)
            break;
        alSourcei(Source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(Source, AL_POSITION, 0.0f, 0.0f, -1.0f);
        alSourcef(Source, AL_ROLLOFF_FACTOR, 0.0f);
        SVoice& Voice = m_Voices[m_NumVoices++];
        Voice.m_Source = Source;
        Voice.m_Generation = 1;
    }
    if (m_pWavFileName)
        OpenWavFile(m_pWavFileName);
    m_pWavFileName = nullptr;
    return true;
}

bool OpenALMixer::IsLoopback() const
{
    return m_IsLoopback;
}

int OpenALMixer::GetNumVoices() const
{
    return m_NumVoices;
}

void OpenALMixer::SetRenderCallback(MixerRenderCallback Callback, void* pUserData)
{
    m_RenderCallback = Callback;
    m_RenderUserData = pUserData;
}

bool OpenALMixer::OpenWavFile(const char* pFilename)
{
    if (!m_IsLoopback || m_WavFile || !pFilename)
        return false;
    SF_INFO Info;
    memset(&Info, 0, sizeof(Info));
    Info.samplerate = s_SampleRate;
    Info.channels = 2;
    Info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* pFile = sf_open(pFilename, SFM_WRITE, &Info);
    if (!pFile)
    {
        PrintAudioMessage("Audio: cannot write the WAV file: %s\n", sf_strerror(nullptr));
        return false;
    }
    // Nothing closes the file when the game ends by leaving the process, so the header is kept
    // true after every write.
    sf_command(pFile, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    sf_command(pFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    m_WavFile = pFile;
    return true;
}

// ---- per-frame update ----

void OpenALMixer::Update(float ElapsedSeconds)
{
    if (!UseContext())
        return;
    if (m_IsLoopback)
    {
        float Step = ElapsedSeconds;
        if (!(Step > 0.0f))
            Step = 0.0f;
        if (Step > s_MaxRenderStep)
            Step = s_MaxRenderStep;
        m_ElapsedTime += Step;
        unsigned long long Target = (unsigned long long)(m_ElapsedTime * s_SampleRate);
        while (m_RenderedFrames < Target)
        {
            unsigned long long Remaining = Target - m_RenderedFrames;
            int Frames = Remaining < (unsigned long long)s_RenderBlockFrames ? int(Remaining) : s_RenderBlockFrames;
            RefillStreams();
            RenderFrames(Frames);
        }
    }
    RefillStreams();
    for (int i = 0; i < m_NumVoices; ++i)
        if (m_Voices[i].m_Sound)
            m_Voices[i].m_Ended = QueryEnded(m_Voices[i]);
}

void OpenALMixer::RenderFrames(int NumFrames)
{
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(m_Device), m_RenderBuffer, NumFrames);
    m_RenderedFrames += (unsigned long long)NumFrames;
    if (m_RenderCallback)
        m_RenderCallback(m_RenderUserData, m_RenderBuffer, NumFrames);
    if (m_WavFile)
        sf_writef_float(static_cast<SNDFILE*>(m_WavFile), m_RenderBuffer, NumFrames);
}

void OpenALMixer::RefillStreams()
{
    for (int i = 0; i < m_NumVoices; ++i)
    {
        SVoice& Voice = m_Voices[i];
        if (Voice.m_Sound && Voice.m_Sound->m_IsStream)
            RefillStream(Voice, *Voice.m_Sound);
    }
}

// ---- sounds ----

MixerSound OpenALMixer::AddSound(SSound* pSound)
{
    int Slot = 0;
    while (Slot < m_NumSoundSlots && m_Sounds[Slot])
        ++Slot;
    if (Slot == m_NumSoundSlots)
    {
        if (m_NumSoundSlots >= int(s_IndexMask) - 1)
            return 0;
        int NewCount = m_NumSoundSlots ? m_NumSoundSlots * 2 : 16;
        SSound** pNewSlots = new SSound*[NewCount]();
        for (int i = 0; i < m_NumSoundSlots; ++i)
            pNewSlots[i] = m_Sounds[i];
        delete[] m_Sounds;
        m_Sounds = pNewSlots;
        m_NumSoundSlots = NewCount;
    }
    static unsigned int s_SoundGeneration = 0;
    s_SoundGeneration = NextGeneration(s_SoundGeneration);
    pSound->m_Generation = s_SoundGeneration;
    m_Sounds[Slot] = pSound;
    return MakeHandle(pSound->m_Generation, Slot);
}

OpenALMixer::SSound* OpenALMixer::FindSound(MixerSound Sound)
{
    int Slot = int(Sound & s_IndexMask) - 1;
    if (Slot < 0 || Slot >= m_NumSoundSlots || !m_Sounds[Slot])
        return nullptr;
    SSound* pSound = m_Sounds[Slot];
    return pSound->m_Generation == (Sound >> 16) ? pSound : nullptr;
}

MixerSound OpenALMixer::CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping)
{
    if (!UseContext() || !pData || NumBytes == 0)
        return 0;

    SMemoryInput Input = { static_cast<const unsigned char*>(pData), sf_count_t(NumBytes), 0 };
    SF_VIRTUAL_IO Io = { MemoryLength, MemorySeek, MemoryRead, NoWrite, MemoryTell };
    SF_INFO Info;
    memset(&Info, 0, sizeof(Info));
    SNDFILE* pDecoder = sf_open_virtual(&Io, SFM_READ, &Info, &Input);
    if (!pDecoder)
    {
        PrintAudioMessage("Audio: cannot decode a sound: %s\n", sf_strerror(nullptr));
        return 0;
    }
    if (!CanPlay(Info))
    {
        sf_close(pDecoder);
        return 0;
    }

    // Decoded in blocks into a growing buffer: the frame count in a file's header may lie.
    long long Capacity = s_StreamBufferFrames;
    long long NumFrames = 0;
    short* pSamples = new short[Capacity * Info.channels];
    for (;;)
    {
        if (NumFrames == Capacity)
        {
            short* pGrown = new short[Capacity * 2 * Info.channels];
            memcpy(pGrown, pSamples, size_t(NumFrames * Info.channels) * sizeof(short));
            delete[] pSamples;
            pSamples = pGrown;
            Capacity *= 2;
        }
        sf_count_t Read = sf_readf_short(pDecoder, pSamples + NumFrames * Info.channels, Capacity - NumFrames);
        if (Read <= 0)
            break;
        NumFrames += Read;
    }
    sf_close(pDecoder);
    if (NumFrames == 0 || NumFrames * Info.channels * 2 > 0x7FFFFFFF)
    {
        PrintAudioMessage("Audio: a sound holds %s\n", NumFrames ? "too many samples" : "no samples");
        delete[] pSamples;
        return 0;
    }

    ALuint Buffer = 0;
    alGetError();
    alGenBuffers(1, &Buffer);
    alBufferData(Buffer, BufferFormat(Info.channels), pSamples, ALsizei(NumFrames * Info.channels * 2), Info.samplerate);
    delete[] pSamples;
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &Buffer);
        PrintAudioMessage("Audio: OpenAL refused a sound%s\n", "");
        return 0;
    }

    SSound* pSound = new SSound();
    pSound->m_Looping = Looping;
    pSound->m_NumChannels = Info.channels;
    pSound->m_SampleRate = Info.samplerate;
    pSound->m_NumFrames = NumFrames;
    pSound->m_Buffer = Buffer;
    MixerSound Handle = AddSound(pSound);
    if (!Handle)
    {
        alDeleteBuffers(1, &Buffer);
        delete pSound;
    }
    return Handle;
}

MixerSound OpenALMixer::CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping)
{
    if (!UseContext() || !pPath || Length == 0)
        return 0;
    FILE* pFile = fopen(pPath, "rb");
    if (!pFile)
    {
        PrintAudioMessage("Audio: cannot open the stream %s\n", pPath);
        return 0;
    }
    SSound* pSound = new SSound();
    pSound->m_IsStream = true;
    pSound->m_Looping = Looping;
    pSound->m_File = pFile;
    pSound->m_WindowStart = long(FileOffset);
    pSound->m_WindowLength = long(Length);
    if (fseek(pFile, pSound->m_WindowStart, SEEK_SET) != 0)
    {
        fclose(pFile);
        delete pSound;
        return 0;
    }

    SF_VIRTUAL_IO Io = { WindowLength, WindowSeek, WindowRead, NoWrite, WindowTell };
    SF_INFO Info;
    memset(&Info, 0, sizeof(Info));
    pSound->m_Decoder = sf_open_virtual(&Io, SFM_READ, &Info, pSound);
    if (!pSound->m_Decoder || !CanPlay(Info))
    {
        if (!pSound->m_Decoder)
            PrintAudioMessage("Audio: cannot decode a stream: %s\n", sf_strerror(nullptr));
        else
            sf_close(pSound->m_Decoder);
        fclose(pFile);
        delete pSound;
        return 0;
    }
    pSound->m_NumChannels = Info.channels;
    pSound->m_SampleRate = Info.samplerate;
    pSound->m_NumFrames = Info.frames;
    alGenBuffers(s_StreamBufferCount, pSound->m_StreamBuffers);

    MixerSound Handle = AddSound(pSound);
    if (!Handle)
    {
        alDeleteBuffers(s_StreamBufferCount, pSound->m_StreamBuffers);
        sf_close(pSound->m_Decoder);
        fclose(pFile);
        delete pSound;
    }
    return Handle;
}

void OpenALMixer::ReleaseSound(MixerSound Sound)
{
    SSound* pSound = FindSound(Sound);
    if (!pSound || !UseContext())
        return;
    for (int i = 0; i < m_NumVoices; ++i)
        if (m_Voices[i].m_Sound == pSound)
            FreeVoice(m_Voices[i]);
    if (pSound->m_IsStream)
    {
        alDeleteBuffers(s_StreamBufferCount, pSound->m_StreamBuffers);
        sf_close(pSound->m_Decoder);
        fclose(pSound->m_File);
    }
    else
    {
        alDeleteBuffers(1, &pSound->m_Buffer);
    }
    m_Sounds[(Sound & s_IndexMask) - 1] = nullptr;
    delete pSound;
}

unsigned int OpenALMixer::GetSoundLength(MixerSound Sound)
{
    SSound* pSound = FindSound(Sound);
    if (!pSound || pSound->m_SampleRate <= 0 || pSound->m_NumFrames <= 0)
        return 0;
    return unsigned((pSound->m_NumFrames * 1000) / pSound->m_SampleRate);
}

// ---- streams ----

// Decodes up to one buffer's worth, going round to the start when looping; returns frames read.
static int ReadStreamFrames(OpenALMixer::SSound& Sound, short* pSamples)
{
    int Frames = 0;
    bool Rewound = false;
    while (Frames < s_StreamBufferFrames)
    {
        sf_count_t Read = sf_readf_short(Sound.m_Decoder, pSamples + Frames * Sound.m_NumChannels,
                                         s_StreamBufferFrames - Frames);
        if (Read > 0)
        {
            Frames += int(Read);
            Rewound = false;
            continue;
        }
        // A second empty read straight after rewinding means the stream holds nothing at all.
        if (!Sound.m_Looping || Rewound || sf_seek(Sound.m_Decoder, 0, SEEK_SET) < 0)
            break;
        Rewound = true;
    }
    return Frames;
}

static bool QueueStreamBuffer(OpenALMixer::SSound& Sound, ALuint Source, ALuint Buffer, short* pScratch)
{
    int Frames = ReadStreamFrames(Sound, pScratch);
    if (Frames == 0)
    {
        Sound.m_EndOfData = true;
        return false;
    }
    alBufferData(Buffer, BufferFormat(Sound.m_NumChannels), pScratch, Frames * Sound.m_NumChannels * 2, Sound.m_SampleRate);
    alSourceQueueBuffers(Source, 1, &Buffer);
    return true;
}

void OpenALMixer::StartStream(SVoice& Voice, SSound& Sound)
{
    if (Sound.m_StreamVoice)
        FreeVoice(*Sound.m_StreamVoice);
    sf_seek(Sound.m_Decoder, 0, SEEK_SET);
    Sound.m_StreamVoice = &Voice;
    Sound.m_EndOfData = false;
    Sound.m_FramesUnqueued = 0;
    alSourcei(Voice.m_Source, AL_LOOPING, AL_FALSE);
    for (int i = 0; i < s_StreamBufferCount; ++i)
        if (!QueueStreamBuffer(Sound, Voice.m_Source, Sound.m_StreamBuffers[i], m_StreamBuffer))
            break;
}

void OpenALMixer::RefillStream(SVoice& Voice, SSound& Sound)
{
    ALint Processed = 0;
    alGetSourcei(Voice.m_Source, AL_BUFFERS_PROCESSED, &Processed);
    while (Processed-- > 0)
    {
        ALuint Buffer = 0;
        alSourceUnqueueBuffers(Voice.m_Source, 1, &Buffer);
        ALint Bytes = 0;
        alGetBufferi(Buffer, AL_SIZE, &Bytes);
        Sound.m_FramesUnqueued += Bytes / (2 * Sound.m_NumChannels);
        if (!Sound.m_EndOfData)
            QueueStreamBuffer(Sound, Voice.m_Source, Buffer, m_StreamBuffer);
    }
    // Stopped with data still queued: the update came too late and the source ran dry.
    ALint State = AL_STOPPED;
    ALint Queued = 0;
    alGetSourcei(Voice.m_Source, AL_SOURCE_STATE, &State);
    alGetSourcei(Voice.m_Source, AL_BUFFERS_QUEUED, &Queued);
    if (State == AL_STOPPED && Queued > 0 && !Voice.m_Paused)
        alSourcePlay(Voice.m_Source);
}

// ---- voices ----

// Channel states advance only in Update, so that every query between two updates sees the same
// state, whatever the device's own mixing thread has done meanwhile.
bool OpenALMixer::HasEnded(SVoice& Voice)
{
    return Voice.m_Ended;
}

bool OpenALMixer::QueryEnded(SVoice& Voice)
{
    ALint State = AL_STOPPED;
    alGetSourcei(Voice.m_Source, AL_SOURCE_STATE, &State);
    if (State != AL_STOPPED)
        return false;
    if (!Voice.m_Sound->m_IsStream)
        return true;
    ALint Queued = 0;
    ALint Processed = 0;
    alGetSourcei(Voice.m_Source, AL_BUFFERS_QUEUED, &Queued);
    alGetSourcei(Voice.m_Source, AL_BUFFERS_PROCESSED, &Processed);
    return Voice.m_Sound->m_EndOfData && Processed == Queued;
}

void OpenALMixer::FreeVoice(SVoice& Voice)
{
    // Rewound, not stopped: a source later held paused must read initial, not ended.
    alSourceRewind(Voice.m_Source);
    alSourcei(Voice.m_Source, AL_BUFFER, 0);
    if (Voice.m_Sound && Voice.m_Sound->m_StreamVoice == &Voice)
        Voice.m_Sound->m_StreamVoice = nullptr;
    Voice.m_Sound = nullptr;
    Voice.m_Paused = false;
    Voice.m_Ended = false;
    if (Voice.m_Group)
    {
        Voice.m_Group = 0;
        ApplyRouting(Voice);
    }
    Voice.m_Generation = NextGeneration(Voice.m_Generation);
}

OpenALMixer::SVoice* OpenALMixer::FindVoice(MixerChannel Channel)
{
    int Index = int(Channel & s_IndexMask) - 1;
    if (Index < 0 || Index >= m_NumVoices || !UseContext())
        return nullptr;
    SVoice& Voice = m_Voices[Index];
    if (Voice.m_Generation != (Channel >> 16) || !Voice.m_Sound)
        return nullptr;
    if (HasEnded(Voice))
    {
        FreeVoice(Voice);
        return nullptr;
    }
    return &Voice;
}

OpenALMixer::SVoice& OpenALMixer::TakeVoice()
{
    SVoice* pOldest = &m_Voices[0];
    for (int i = 0; i < m_NumVoices; ++i)
    {
        SVoice& Voice = m_Voices[i];
        if (Voice.m_Sound && HasEnded(Voice))
            FreeVoice(Voice);
        if (!Voice.m_Sound)
            return Voice;
        if (Voice.m_StartOrder < pOldest->m_StartOrder)
            pOldest = &Voice;
    }
    FreeVoice(*pOldest);
    return *pOldest;
}

MixerChannel OpenALMixer::PlaySound(MixerSound Sound, bool Paused)
{
    SSound* pSound = FindSound(Sound);
    if (!pSound || m_NumVoices == 0 || !UseContext())
        return 0;
    SVoice& Voice = TakeVoice();
    Voice.m_Sound = pSound;
    Voice.m_Paused = Paused;
    Voice.m_StartOrder = ++m_PlayCount;
    alSourcef(Voice.m_Source, AL_GAIN, 1.0f);
    alSource3f(Voice.m_Source, AL_POSITION, 0.0f, 0.0f, -1.0f);
    if (pSound->m_IsStream)
    {
        StartStream(Voice, *pSound);
    }
    else
    {
        alSourcei(Voice.m_Source, AL_BUFFER, ALint(pSound->m_Buffer));
        alSourcei(Voice.m_Source, AL_LOOPING, pSound->m_Looping ? AL_TRUE : AL_FALSE);
    }
    // Held paused, the source stays initial until released: it has not begun.
    if (!Paused)
        alSourcePlay(Voice.m_Source);
    return MakeHandle(Voice.m_Generation, int(&Voice - m_Voices));
}

int OpenALMixer::GetChannelsPlaying()
{
    if (!UseContext())
        return 0;
    int Count = 0;
    for (int i = 0; i < m_NumVoices; ++i)
    {
        SVoice& Voice = m_Voices[i];
        if (Voice.m_Sound && HasEnded(Voice))
            FreeVoice(Voice);
        if (Voice.m_Sound)
            ++Count;
    }
    return Count;
}

void OpenALMixer::SetChannelPaused(MixerChannel Channel, bool Paused)
{
    SVoice* pVoice = FindVoice(Channel);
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
    SVoice* pVoice = FindVoice(Channel);
    return pVoice && pVoice->m_Paused;
}

bool OpenALMixer::IsChannelPlaying(MixerChannel Channel)
{
    return FindVoice(Channel) != nullptr;
}

void OpenALMixer::StopChannel(MixerChannel Channel)
{
    SVoice* pVoice = FindVoice(Channel);
    if (pVoice)
        FreeVoice(*pVoice);
}

void OpenALMixer::SetChannelVolume(MixerChannel Channel, float Volume)
{
    SVoice* pVoice = FindVoice(Channel);
    if (pVoice)
        alSourcef(pVoice->m_Source, AL_GAIN, ClampFloat(Volume, 0.0f, 1.0f));
}

void OpenALMixer::SetChannelPan(MixerChannel Channel, float Pan)
{
    SVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return;
    // On the circle in front of the listener: x = pan, and never (pan, 0, 0), which OpenAL turns
    // into a hard switch between the sides.
    float X = std::isnan(Pan) ? 0.0f : ClampFloat(Pan, -1.0f, 1.0f);
    alSource3f(pVoice->m_Source, AL_POSITION, X, 0.0f, -sqrtf(1.0f - X * X));
}

unsigned int OpenALMixer::GetChannelPosition(MixerChannel Channel)
{
    SVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return 0;
    SSound& Sound = *pVoice->m_Sound;
    ALint Offset = 0;
    alGetSourcei(pVoice->m_Source, AL_SAMPLE_OFFSET, &Offset);
    long long Frame = Offset;
    if (Sound.m_IsStream)
    {
        Frame += Sound.m_FramesUnqueued;
        if (Sound.m_NumFrames > 0)
            Frame = Sound.m_Looping ? Frame % Sound.m_NumFrames : (Frame < Sound.m_NumFrames ? Frame : Sound.m_NumFrames);
    }
    return unsigned((Frame * 1000) / Sound.m_SampleRate);
}

// ---- the effect group ----

OpenALMixer::SGroup* OpenALMixer::FindGroup(MixerGroup Group)
{
    int Index = int(Group & s_IndexMask) - 1;
    if (Index < 0 || Index >= m_NumGroups || !m_Groups[Index].m_InUse || m_Groups[Index].m_Generation != (Group >> 16))
        return nullptr;
    return &m_Groups[Index];
}

OpenALMixer::SDSP* OpenALMixer::FindDSP(MixerDSP DSP)
{
    int Index = int(DSP & s_IndexMask) - 1;
    if (Index < 0 || Index >= m_NumDSPs || !m_DSPs[Index].m_InUse || m_DSPs[Index].m_Generation != (DSP >> 16))
        return nullptr;
    return &m_DSPs[Index];
}

// Sends the voice to its group's effect slot and sets the dry level, or clears both.
void OpenALMixer::ApplyRouting(SVoice& Voice)
{
    if (!m_HasEffects)
        return;
    SGroup* pGroup = FindGroup(Voice.m_Group);
    SDSP* pDSP = pGroup ? FindDSP(pGroup->m_DSP) : nullptr;
    if (pGroup && pDSP && pGroup->m_Slot)
    {
        alSource3i(Voice.m_Source, AL_AUXILIARY_SEND_FILTER, ALint(pGroup->m_Slot), 0, AL_FILTER_NULL);
        alSourcei(Voice.m_Source, AL_DIRECT_FILTER, ALint(pDSP->m_DryFilter));
    }
    else
    {
        alSource3i(Voice.m_Source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
        alSourcei(Voice.m_Source, AL_DIRECT_FILTER, AL_FILTER_NULL);
    }
}

void OpenALMixer::ApplyRoutingToGroup(MixerGroup Group)
{
    for (int i = 0; i < m_NumVoices; ++i)
        if (m_Voices[i].m_Sound && m_Voices[i].m_Group == Group)
            ApplyRouting(m_Voices[i]);
}

void OpenALMixer::SetChannelGroup(MixerChannel Channel, MixerGroup Group)
{
    SVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return;
    pVoice->m_Group = FindGroup(Group) ? Group : 0;
    ApplyRouting(*pVoice);
}

MixerGroup OpenALMixer::CreateChannelGroup(const char*)
{
    if (!UseContext())
        return 0;
    for (int i = 0; i < m_NumGroups; ++i)
    {
        SGroup& Group = m_Groups[i];
        if (Group.m_InUse)
            continue;
        Group.m_InUse = true;
        Group.m_DSP = 0;
        Group.m_Slot = 0;
        if (m_HasEffects)
        {
            alGetError();
            alGenAuxiliaryEffectSlots(1, &Group.m_Slot);
            if (alGetError() != AL_NO_ERROR)
                Group.m_Slot = 0;
        }
        return MakeHandle(Group.m_Generation, i);
    }
    return 0;
}

void OpenALMixer::ReleaseChannelGroup(MixerGroup Group)
{
    SGroup* pGroup = FindGroup(Group);
    if (!pGroup || !UseContext())
        return;
    // A slot that sources still send to cannot be deleted.
    for (int i = 0; i < m_NumVoices; ++i)
    {
        if (m_Voices[i].m_Group == Group)
        {
            m_Voices[i].m_Group = 0;
            ApplyRouting(m_Voices[i]);
        }
    }
    SDSP* pDSP = FindDSP(pGroup->m_DSP);
    if (pDSP)
        pDSP->m_Group = 0;
    if (pGroup->m_Slot)
    {
        alAuxiliaryEffectSloti(pGroup->m_Slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        alDeleteAuxiliaryEffectSlots(1, &pGroup->m_Slot);
    }
    pGroup->m_InUse = false;
    pGroup->m_Slot = 0;
    pGroup->m_DSP = 0;
    pGroup->m_Generation = NextGeneration(pGroup->m_Generation);
}

MixerDSP OpenALMixer::CreateReverbDSP()
{
    if (!UseContext())
        return 0;
    for (int i = 0; i < m_NumDSPs; ++i)
    {
        SDSP& DSP = m_DSPs[i];
        if (DSP.m_InUse)
            continue;
        static const float s_Defaults[ERP_Count] = {
            0.0f, -10000.0f, 0.0f, 0.0f, 1.0f, 0.5f, -10000.0f, 0.02f, 0.0f, 0.04f, 100.0f, 100.0f, 5000.0f,
        };
        DSP.m_InUse = true;
        DSP.m_Group = 0;
        DSP.m_Effect = 0;
        DSP.m_DryFilter = 0;
        memcpy(DSP.m_Parameters, s_Defaults, sizeof(s_Defaults));
        if (m_HasEffects)
        {
            alGenEffects(1, &DSP.m_Effect);
            alEffecti(DSP.m_Effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
            alGenFilters(1, &DSP.m_DryFilter);
            alFilteri(DSP.m_DryFilter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            ApplyDSP(DSP);
        }
        return MakeHandle(DSP.m_Generation, i);
    }
    return 0;
}

// Loads the parameters into the effect and the dry filter, then hands both on again: a slot
// copies its effect, and a source its filter, only when they are attached.
void OpenALMixer::ApplyDSP(SDSP& DSP)
{
    if (!m_HasEffects)
        return;
    SEFXReverb Reverb;
    ConvertReverbParameters(DSP.m_Parameters, Reverb);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_GAIN, Reverb.m_Gain);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_GAINHF, Reverb.m_GainHF);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, Reverb.m_RoomRolloffFactor);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_DECAY_TIME, Reverb.m_DecayTime);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_DECAY_HFRATIO, Reverb.m_DecayHFRatio);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_REFLECTIONS_GAIN, Reverb.m_ReflectionsGain);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_REFLECTIONS_DELAY, Reverb.m_ReflectionsDelay);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_LATE_REVERB_GAIN, Reverb.m_LateReverbGain);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_LATE_REVERB_DELAY, Reverb.m_LateReverbDelay);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_DIFFUSION, Reverb.m_Diffusion);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_DENSITY, Reverb.m_Density);
    alEffectf(DSP.m_Effect, AL_EAXREVERB_HFREFERENCE, Reverb.m_HFReference);
    alFilterf(DSP.m_DryFilter, AL_LOWPASS_GAIN, Reverb.m_DryGain);
    alFilterf(DSP.m_DryFilter, AL_LOWPASS_GAINHF, 1.0f);
    SGroup* pGroup = FindGroup(DSP.m_Group);
    if (pGroup && pGroup->m_Slot)
    {
        alAuxiliaryEffectSloti(pGroup->m_Slot, AL_EFFECTSLOT_EFFECT, ALint(DSP.m_Effect));
        ApplyRoutingToGroup(DSP.m_Group);
    }
}

void OpenALMixer::AddGroupDSP(MixerGroup Group, MixerDSP DSP)
{
    SGroup* pGroup = FindGroup(Group);
    SDSP* pDSP = FindDSP(DSP);
    if (!pGroup || !pDSP || !UseContext())
        return;
    SDSP* pPrevious = FindDSP(pGroup->m_DSP);
    if (pPrevious)
        pPrevious->m_Group = 0;
    SGroup* pPreviousGroup = FindGroup(pDSP->m_Group);
    if (pPreviousGroup && pPreviousGroup != pGroup)
    {
        pPreviousGroup->m_DSP = 0;
        if (pPreviousGroup->m_Slot)
            alAuxiliaryEffectSloti(pPreviousGroup->m_Slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        ApplyRoutingToGroup(pDSP->m_Group);
    }
    pGroup->m_DSP = DSP;
    pDSP->m_Group = Group;
    ApplyDSP(*pDSP);
}

void OpenALMixer::SetDSPParameter(MixerDSP DSP, int Index, float Value)
{
    SDSP* pDSP = FindDSP(DSP);
    if (!pDSP || Index < 0 || Index >= ERP_Count || !UseContext())
        return;
    pDSP->m_Parameters[Index] = Value;
    ApplyDSP(*pDSP);
}

void OpenALMixer::ReleaseDSP(MixerDSP DSP)
{
    SDSP* pDSP = FindDSP(DSP);
    if (!pDSP || !UseContext())
        return;
    SGroup* pGroup = FindGroup(pDSP->m_Group);
    if (pGroup)
    {
        pGroup->m_DSP = 0;
        if (pGroup->m_Slot)
            alAuxiliaryEffectSloti(pGroup->m_Slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        ApplyRoutingToGroup(pDSP->m_Group);
    }
    if (m_HasEffects)
    {
        alDeleteFilters(1, &pDSP->m_DryFilter);
        alDeleteEffects(1, &pDSP->m_Effect);
    }
    pDSP->m_InUse = false;
    pDSP->m_Group = 0;
    pDSP->m_Generation = NextGeneration(pDSP->m_Generation);
}
