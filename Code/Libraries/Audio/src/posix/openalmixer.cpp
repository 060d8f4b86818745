// openalmixer -- the mixer over OpenAL Soft: the device, its context, and the per-frame update.
#include "openalmixer_local.h"

#include "platformdebugoutput.h"
#include "standarderror.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// streams refill between blocks of a long loopback render
static const int kRenderBlockFrames = 1024;

// Only one context is current per process; every entry point makes its own current first. An Init
// run on a thread of its own sets it there; its caller reads it only once that thread has ended.
static void* s_CurrentContext = nullptr;

template class VoiceMixer<SALRecords, IResumingMixer>;

void PrintAudioMessage(const char* pFormat, const char* pDetail)
{
    char Text[512];
    snprintf(Text, sizeof(Text), pFormat, pDetail);
    PlatformDebugOutput(Text);
}

// The game never destroys its mixer, and OpenAL complains on standard error about every device
// still open when the process ends; so mixers whose device is open are given back at exit. The
// handler is registered when a mixer is made, on the thread that makes it, so that it is in place
// before an Init runs on a thread of its own (whoever starts one waits for it at exit, see
// backgrounddevicemixer.cpp); that Init adds its mixer to the list, hence the lock.
static const int kMaxLiveMixers = 8;
static OpenALMixer* s_LiveMixers[kMaxLiveMixers] = {};
static std::mutex s_LiveLock;

static void CloseLiveMixersAtExit()
{
    OpenALMixer* Live[kMaxLiveMixers];
    {
        std::lock_guard<std::mutex> Lock(s_LiveLock);
        memcpy(Live, s_LiveMixers, sizeof(Live));
    }
    for (OpenALMixer* pMixer : Live)
        if (pMixer)
            pMixer->CloseDevice();
}

static void ArrangeCloseAtExit()
{
    static bool s_Registered = false;
    if (!s_Registered)
        s_Registered = atexit(CloseLiveMixersAtExit) == 0;
}

static void AddLiveMixer(OpenALMixer* pMixer)
{
    std::lock_guard<std::mutex> Lock(s_LiveLock);
    for (int i = 0; i < kMaxLiveMixers; ++i)
        if (!s_LiveMixers[i])
        {
            s_LiveMixers[i] = pMixer;
            return;
        }
}

static void RemoveLiveMixer(OpenALMixer* pMixer)
{
    std::lock_guard<std::mutex> Lock(s_LiveLock);
    for (int i = 0; i < kMaxLiveMixers; ++i)
        if (s_LiveMixers[i] == pMixer)
            s_LiveMixers[i] = nullptr;
}

// ---- construction ----

OpenALMixer::OpenALMixer(EMixerOutput Output, const char* pWavFile)
    : m_Output(Output)
    , m_IsLoopback(false)
    , m_Device(nullptr)
    , m_Context(nullptr)
    , m_HasEffects(false)
    , m_Clock()
    , m_RenderBuffer(new float[kRenderBlockFrames * 2])
    , m_RenderCallback(nullptr)
    , m_RenderUserData(nullptr)
    , m_WavFile(nullptr)
    , m_pWavFileName(pWavFile)
    , m_pWavPath(nullptr)
    , m_WavFailed(false)
    , m_StreamBuffer(new short[kStreamBufferFrames * 2])
{
    ArrangeCloseAtExit();
}

OpenALMixer::~OpenALMixer()
{
    CloseDevice();
    if (m_WavFile)
        sf_close(static_cast<SNDFILE*>(m_WavFile));
    free(m_pWavPath);
    delete[] m_RenderBuffer;
    delete[] m_StreamBuffer;
}

void OpenALMixer::CloseDevice()
{
    RemoveLiveMixer(this);
    if (UseOutput())
    {
        for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
            if (m_Voices.IsLive(i))
                FreeVoice(m_Voices.At(i));
        for (int i = 0; i < m_Sounds.GetNumSlots(); ++i)
            if (m_Sounds.IsLive(i))
                ReleaseSound(m_Sounds.HandleAt(i));
        for (int i = 0; i < m_DSPs.GetNumSlots(); ++i)
            if (m_DSPs.IsLive(i))
                ReleaseDSP(m_DSPs.HandleAt(i));
        for (int i = 0; i < m_Groups.GetNumSlots(); ++i)
            if (m_Groups.IsLive(i))
                ReleaseChannelGroup(m_Groups.HandleAt(i));
        for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
            alDeleteSources(1, &m_Voices.At(i).m_Source);
        alcMakeContextCurrent(nullptr);
        s_CurrentContext = nullptr;
        alcDestroyContext(static_cast<ALCcontext*>(m_Context));
        m_Context = nullptr;
    }
    if (m_Device)
    {
        MuteStandardError();
        alcCloseDevice(static_cast<ALCdevice*>(m_Device));
        RestoreStandardError();
        m_Device = nullptr;
    }
    m_Voices.Clear();
    m_Initialised = false;
}

bool OpenALMixer::UseOutput()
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

const int kMaxContextAttributes = 13;

// One set of context settings for the sound device and the loopback render the tests measure:
// no head-related filtering or limiter may shape the output, whatever the player's own settings
// say, so players hear the pan law and levels that were tested. The loopback also names its
// output format.
static void MakeContextAttributes(ALCint (&Attributes)[kMaxContextAttributes], bool Loopback, int MaxChannels)
{
    int At = 0;
    if (Loopback)
    {
        Attributes[At++] = ALC_FORMAT_CHANNELS_SOFT;
        Attributes[At++] = ALC_STEREO_SOFT;
        Attributes[At++] = ALC_FORMAT_TYPE_SOFT;
        Attributes[At++] = ALC_FLOAT_SOFT;
    }
    Attributes[At++] = ALC_FREQUENCY;
    Attributes[At++] = OpenALMixer::kSampleRate;
    Attributes[At++] = ALC_HRTF_SOFT;
    Attributes[At++] = ALC_FALSE;
    Attributes[At++] = ALC_OUTPUT_LIMITER_SOFT;
    Attributes[At++] = ALC_FALSE;
    Attributes[At++] = ALC_MONO_SOURCES;
    Attributes[At++] = MaxChannels > 255 ? MaxChannels : 255;
    Attributes[At] = 0;
}

bool OpenALMixer::OpenDevice(int MaxChannels)
{
    MuteStandardError();
    ALCdevice* pDevice = alcOpenDevice(nullptr);
    ALCcontext* pContext = nullptr;
    if (pDevice)
    {
        ALCint Attributes[kMaxContextAttributes];
        MakeContextAttributes(Attributes, false, MaxChannels);
        pContext = alcCreateContext(pDevice, Attributes);
        if (!pContext)
        {
            alcCloseDevice(pDevice);
            pDevice = nullptr;
        }
    }
    RestoreStandardError();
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
    ALCint Attributes[kMaxContextAttributes];
    MakeContextAttributes(Attributes, true, MaxChannels);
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

// Said once per run: a test or a tool may make many mixers.
void ReportNoSoundDevice()
{
    static bool s_Told = false;
    if (!s_Told)
        PlatformDebugOutput("Audio: no sound device could be opened; the game runs without sound.\n");
    s_Told = true;
}

bool OpenALMixer::OpenOutput(int MaxChannels)
{
    if (m_Output != EMO_Loopback && !OpenDevice(MaxChannels))
    {
        // The device only: the caller, which may have run this on a thread of its own, says so.
        if (m_Output == EMO_DeviceOnly)
            return false;
        ReportNoSoundDevice();
    }
    if (!m_Context && !OpenLoopbackDevice(MaxChannels))
    {
        PlatformDebugOutput("Audio: the loopback device could not be opened; nothing will play.\n");
        return false;
    }
    UseOutput();
    alDistanceModel(AL_NONE);
    m_HasEffects = alcIsExtensionPresent(static_cast<ALCdevice*>(m_Device), "ALC_EXT_EFX") == ALC_TRUE;
    if (m_pWavFileName)
        OpenWavFile(m_pWavFileName);
    m_pWavFileName = nullptr;
    return true;
}

bool OpenALMixer::MakeVoice(SALVoice& Voice)
{
    ALuint Source = 0;
    alGetError();
    alGenSources(1, &Source);
    if (alGetError() != AL_NO_ERROR)
        return false;
    alSourcei(Source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(Source, AL_POSITION, 0.0f, 0.0f, -1.0f);
    alSourcef(Source, AL_ROLLOFF_FACTOR, 0.0f);
    Voice.m_Source = Source;
    return true;
}

bool OpenALMixer::IsLoopback() const
{
    return m_IsLoopback;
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
    Info.samplerate = kSampleRate;
    Info.channels = 2;
    Info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* pFile = sf_open(pFilename, SFM_WRITE, &Info);
    if (!pFile)
    {
        PrintAudioMessage("Audio: cannot write the WAV file: %s\n", sf_strerror(nullptr));
        m_WavFailed = true;
        return false;
    }
    // Nothing closes the file when the game ends by leaving the process, so the header is kept
    // true after every write.
    sf_command(pFile, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    sf_command(pFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    m_WavFile = pFile;
    free(m_pWavPath);
    m_pWavPath = strdup(pFilename);
    return true;
}

bool OpenALMixer::HasOutputFailed()
{
    return m_WavFailed;
}

static uint32_t GetU32(const unsigned char* pBytes)
{
    return uint32_t(pBytes[0]) | uint32_t(pBytes[1]) << 8 | uint32_t(pBytes[2]) << 16 | uint32_t(pBytes[3]) << 24;
}

static void PutU32(unsigned char* pBytes, uint32_t Value)
{
    for (int i = 0; i < 4; ++i)
        pBytes[i] = (unsigned char)(Value >> (8 * i));
}

// A WAV file whose last write failed (a full disk) may hold part of a frame, and a header that
// counts samples the disk never took. Its data chunk is cut to the whole frames it holds and both
// sizes in the header are set to match, so that what was written plays. Only bytes already on
// disk are rewritten, which a full disk still allows.
static void TrimWavFile(const char* pPath, unsigned FrameBytes)
{
    const int Fd = open(pPath, O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0)
        return;
    struct stat Status;
    unsigned char Head[12];
    if (fstat(Fd, &Status) == 0 && S_ISREG(Status.st_mode) && pread(Fd, Head, 12, 0) == 12 &&
        memcmp(Head, "RIFF", 4) == 0 && memcmp(Head + 8, "WAVE", 4) == 0)
    {
        const uint64_t FileSize = uint64_t(Status.st_size);
        uint64_t At = 12;
        unsigned char Chunk[8];
        while (At + 8 <= FileSize && pread(Fd, Chunk, 8, off_t(At)) == 8)
        {
            const uint64_t ChunkSize = GetU32(Chunk + 4);
            if (memcmp(Chunk, "data", 4) != 0)
            {
                At += 8 + ChunkSize + (ChunkSize & 1);
                continue;
            }
            const uint64_t Available = FileSize - (At + 8);
            const uint64_t Whole = (ChunkSize < Available ? ChunkSize : Available) / FrameBytes * FrameBytes;
            unsigned char Size[4];
            PutU32(Size, uint32_t(Whole));
            pwrite(Fd, Size, 4, off_t(At + 4));
            PutU32(Size, uint32_t(At + 8 + Whole - 8));
            pwrite(Fd, Size, 4, 4);
            // A file the truncation fails on keeps its tail, which the header no longer counts.
            (void)!ftruncate(Fd, off_t(At + 8 + Whole));
            break;
        }
    }
    close(Fd);
}

// A write of the mix that failed is reported once; the file is closed and cut to the sound it
// holds, and no more is written.
void OpenALMixer::FailWavFile()
{
    PrintAudioMessage("Audio: cannot write the WAV file whole: %s\n", sf_strerror(static_cast<SNDFILE*>(m_WavFile)));
    sf_close(static_cast<SNDFILE*>(m_WavFile));
    m_WavFile = nullptr;
    m_WavFailed = true;
    if (m_pWavPath)
        TrimWavFile(m_pWavPath, 2 * sizeof(short));
}

// ---- per-frame update ----

void OpenALMixer::Update(float ElapsedSeconds)
{
    if (!UseOutput())
        return;
    if (m_IsLoopback)
    {
        unsigned long long Remaining = m_Clock.Advance(ElapsedSeconds);
        while (Remaining > 0)
        {
            int Frames = Remaining < (unsigned long long)kRenderBlockFrames ? int(Remaining) : kRenderBlockFrames;
            RefillStreams();
            RenderFrames(Frames);
            Remaining -= (unsigned long long)Frames;
        }
    }
    RefillStreams();
    for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
        if (m_Voices.At(i).m_Sound)
            m_Voices.At(i).m_Ended = QueryEnded(m_Voices.At(i));
}

void OpenALMixer::RenderFrames(int NumFrames)
{
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(m_Device), m_RenderBuffer, NumFrames);
    if (m_RenderCallback)
        m_RenderCallback(m_RenderUserData, m_RenderBuffer, NumFrames);
    if (m_WavFile && sf_writef_float(static_cast<SNDFILE*>(m_WavFile), m_RenderBuffer, NumFrames) != NumFrames)
        FailWavFile();
}
