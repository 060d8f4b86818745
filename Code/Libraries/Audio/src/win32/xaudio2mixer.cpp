// xaudio2mixer -- the mixer over XAudio2 2.8, with sound files decoded by the system's RIFF functions.
#include "xaudio2mixer.h"

#include "mixerhandles.h"
#include "platformdebugoutput.h"
#include "wavefile.h"
#include "xaudio2reverb.h"

#include <initguid.h>
#include <mmdeviceapi.h>
#include <objbase.h>
#include <xaudio2.h>

#include <cmath>
#include <cstring>

static const int s_StreamBufferCount = 4;        // fewer or shorter buffers lose audio at 30 updates a second
static const int s_StreamBufferFrames = 4096;
static const float s_MaxSilentStep = 10.0f;      // a longer gap (a stopped process) is cut to this
static const int s_MaxGroups = 4;
static const int s_MaxDSPs = 4;
static const int s_OutputChannels = 2;

struct XAudio2Mixer::SVoice
{
    IXAudio2SourceVoice* m_pSource;    // null when silent, or until a sound needs it made again
    WAVEFORMATEX m_SourceFormat;       // the format m_pSource was made for
    SSound* m_pSubmitted;              // the sound whose buffers m_pSource may still hold
    unsigned int m_Generation;         // 1 to 65535; changes whenever the voice is freed
    SSound* m_Sound;                   // null when the voice is free
    bool m_Paused;
    bool m_Ended;                      // found finished by the last Update
    MixerGroup m_Group;
    unsigned long long m_StartOrder;
    float m_Pan;
    unsigned long long m_StartSamples; // SamplesPlayed when the sound was started on the voice
    double m_SilentFrames;             // silent: frames played, advanced by Update
};

struct XAudio2Mixer::SSound
{
    unsigned int m_Generation;
    bool m_IsStream;
    bool m_Looping;
    WAVEFORMATEX m_Format;
    unsigned long long m_NumFrames;
    unsigned char* m_pData;            // a sample's whole content
    unsigned int m_NumBytes;

    // A stream: a window of a file read while it plays on its one voice.
    WaveStream* m_pStream;
    unsigned char* m_pStreamBuffers;   // s_StreamBufferCount buffers of m_BufferBytes
    unsigned int m_BufferBytes;
    int m_NextBuffer;                  // the buffer to fill next: the queue is a ring
    SVoice* m_StreamVoice;
    bool m_EndOfData;                  // nothing more to queue
};

struct XAudio2Mixer::SGroup
{
    bool m_InUse;
    unsigned int m_Generation;
    IXAudio2SubmixVoice* m_pSubmix;    // made with the group's first reverb; null when silent
    MixerDSP m_DSP;
};

struct XAudio2Mixer::SDSP
{
    bool m_InUse;
    unsigned int m_Generation;
    MixerGroup m_Group;
    float m_DryGain;
    float m_Parameters[ERP_Count];
};

// The game's own sounds are 16-bit mono at 44.1 kHz: the pool is made in that format.
static WAVEFORMATEX GameSoundFormat()
{
    WAVEFORMATEX Format = {};
    Format.wFormatTag = WAVE_FORMAT_PCM;
    Format.nChannels = 1;
    Format.nSamplesPerSec = XAudio2Mixer::s_SampleRate;
    Format.wBitsPerSample = 16;
    Format.nBlockAlign = 2;
    Format.nAvgBytesPerSec = Format.nSamplesPerSec * Format.nBlockAlign;
    return Format;
}

static bool SameFormat(const WAVEFORMATEX& A, const WAVEFORMATEX& B)
{
    return A.wFormatTag == B.wFormatTag && A.nChannels == B.nChannels && A.nSamplesPerSec == B.nSamplesPerSec &&
           A.wBitsPerSample == B.wBitsPerSample && A.nBlockAlign == B.nBlockAlign;
}

// Asks the system's device enumerator for a default output endpoint. XAudio2 is never asked to
// open a device that is not there: under Wine, making the mastering voice then crashes.
static bool HasAudioEndpoint()
{
    IMMDeviceEnumerator* pEnumerator = nullptr;
    if (FAILED(CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_ALL, IID_IMMDeviceEnumerator,
                                reinterpret_cast<void**>(&pEnumerator))))
        return false;
    IMMDevice* pDevice = nullptr;
    bool Found = SUCCEEDED(pEnumerator->GetDefaultAudioEndpoint(eRender, eConsole, &pDevice)) && pDevice;
    if (pDevice)
        pDevice->Release();
    pEnumerator->Release();
    return Found;
}

// ---- construction ----

XAudio2Mixer::XAudio2Mixer(EAudioOutput Output)
    : m_Output(Output)
    , m_ComStarted(false)
    , m_pEngine(nullptr)
    , m_pMaster(nullptr)
    , m_Voices(nullptr)
    , m_NumVoices(0)
    , m_PlayCount(0)
    , m_Sounds(nullptr)
    , m_NumSoundSlots(0)
    , m_Groups(new SGroup[s_MaxGroups]())
    , m_NumGroups(s_MaxGroups)
    , m_DSPs(new SDSP[s_MaxDSPs]())
    , m_NumDSPs(s_MaxDSPs)
{
    for (int i = 0; i < m_NumGroups; ++i)
        m_Groups[i].m_Generation = 1;
    for (int i = 0; i < m_NumDSPs; ++i)
        m_DSPs[i].m_Generation = 1;
}

XAudio2Mixer::~XAudio2Mixer()
{
    for (int i = 0; i < m_NumSoundSlots; ++i)
        if (m_Sounds[i])
            ReleaseSound(MakeMixerHandle(m_Sounds[i]->m_Generation, i));
    CloseDevice();
    delete[] m_Voices;
    delete[] m_Sounds;
    delete[] m_Groups;
    delete[] m_DSPs;
    if (m_ComStarted)
        CoUninitialize();
}

// Voices and submixes go before the engine: destroying a voice waits until XAudio2 has let go of
// its buffers.
void XAudio2Mixer::CloseDevice()
{
    for (int i = 0; i < m_NumVoices; ++i)
        DestroySourceVoice(m_Voices[i]);
    for (int i = 0; i < m_NumGroups; ++i)
    {
        if (m_Groups[i].m_pSubmix)
            m_Groups[i].m_pSubmix->DestroyVoice();
        m_Groups[i].m_pSubmix = nullptr;
    }
    if (m_pMaster)
        m_pMaster->DestroyVoice();
    m_pMaster = nullptr;
    if (m_pEngine)
        m_pEngine->Release();
    m_pEngine = nullptr;
}

bool XAudio2Mixer::OpenDevice()
{
    HRESULT Result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    m_ComStarted = SUCCEEDED(Result);
    // Already started in the other threading model: COM is usable all the same.
    if (!m_ComStarted && Result != RPC_E_CHANGED_MODE)
        return false;
    if (!HasAudioEndpoint())
        return false;
    if (FAILED(XAudio2Create(&m_pEngine, 0, XAUDIO2_DEFAULT_PROCESSOR)))
    {
        m_pEngine = nullptr;
        return false;
    }
    if (FAILED(m_pEngine->CreateMasteringVoice(&m_pMaster, s_OutputChannels, s_SampleRate)))
    {
        m_pMaster = nullptr;
        CloseDevice();
        return false;
    }
    return true;
}

bool XAudio2Mixer::Init(int MaxChannels)
{
    if (m_Voices)
        return false;
    if (MaxChannels < 0)
        MaxChannels = 0;
    if (MaxChannels > int(kMixerSlotMask) - 1)
        MaxChannels = int(kMixerSlotMask) - 1;

    if (m_Output == EAO_WavFile)
    {
        static bool s_ToldWav = false;
        if (!s_ToldWav)
            PlatformDebugOutput("Audio: writing the mix to a WAV file is not available on Windows; the game runs without sound.\n");
        s_ToldWav = true;
    }
    else if (m_Output == EAO_Device && !OpenDevice())
    {
        // Said once per run: a test or a tool may make many mixers.
        static bool s_Told = false;
        if (!s_Told)
            PlatformDebugOutput("Audio: no sound device could be opened; the game runs without sound.\n");
        s_Told = true;
    }

    m_Voices = new SVoice[MaxChannels > 0 ? MaxChannels : 1]();
    m_NumVoices = MaxChannels;
    WAVEFORMATEX Format = GameSoundFormat();
    for (int i = 0; i < m_NumVoices; ++i)
    {
        SVoice& Voice = m_Voices[i];
        Voice.m_Generation = 1;
        Voice.m_SourceFormat = Format;
        if (m_pEngine && FAILED(m_pEngine->CreateSourceVoice(&Voice.m_pSource, &Format)))
            Voice.m_pSource = nullptr;
    }
    return true;
}

bool XAudio2Mixer::IsSilent() const
{
    return m_pEngine == nullptr;
}

int XAudio2Mixer::GetNumVoices() const
{
    return m_NumVoices;
}

void XAudio2Mixer::Update(float ElapsedSeconds)
{
    float Step = ElapsedSeconds > 0.0f ? ElapsedSeconds : 0.0f;
    if (Step > s_MaxSilentStep)
        Step = s_MaxSilentStep;
    for (int i = 0; i < m_NumVoices; ++i)
    {
        SVoice& Voice = m_Voices[i];
        if (!Voice.m_Sound)
            continue;
        if (!m_pEngine && !Voice.m_Paused)
            Voice.m_SilentFrames += double(Step) * Voice.m_Sound->m_Format.nSamplesPerSec;
        if (m_pEngine && Voice.m_Sound->m_IsStream)
            RefillStream(Voice, *Voice.m_Sound);
        Voice.m_Ended = QueryEnded(Voice);
    }
}

// ---- sounds ----

MixerSound XAudio2Mixer::AddSound(SSound* pSound)
{
    int Slot = 0;
    while (Slot < m_NumSoundSlots && m_Sounds[Slot])
        ++Slot;
    if (Slot == m_NumSoundSlots)
    {
        if (m_NumSoundSlots >= int(kMixerSlotMask) - 1)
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
    s_SoundGeneration = NextMixerGeneration(s_SoundGeneration);
    pSound->m_Generation = s_SoundGeneration;
    m_Sounds[Slot] = pSound;
    return MakeMixerHandle(pSound->m_Generation, Slot);
}

XAudio2Mixer::SSound* XAudio2Mixer::FindSound(MixerSound Sound)
{
    int Slot = MixerHandleSlot(Sound);
    if (Slot < 0 || Slot >= m_NumSoundSlots || !m_Sounds[Slot])
        return nullptr;
    SSound* pSound = m_Sounds[Slot];
    return pSound->m_Generation == MixerHandleGeneration(Sound) ? pSound : nullptr;
}

MixerSound XAudio2Mixer::CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping)
{
    if (!m_Voices)
        return 0;
    SWaveImage Image;
    if (!DecodeWaveImage(pData, NumBytes, Image))
        return 0;
    SSound* pSound = new SSound();
    pSound->m_Looping = Looping;
    pSound->m_Format = Image.m_Format;
    pSound->m_pData = Image.m_pData;
    pSound->m_NumBytes = Image.m_NumBytes;
    pSound->m_NumFrames = Image.m_NumBytes / Image.m_Format.nBlockAlign;
    MixerSound Handle = AddSound(pSound);
    if (!Handle)
    {
        delete[] pSound->m_pData;
        delete pSound;
    }
    return Handle;
}

MixerSound XAudio2Mixer::CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping)
{
    if (!m_Voices || !pPath || Length == 0)
        return 0;
    WaveStream* pStream = new WaveStream();
    if (!pStream->Open(pPath, FileOffset, Length))
    {
        delete pStream;
        return 0;
    }
    SSound* pSound = new SSound();
    pSound->m_IsStream = true;
    pSound->m_Looping = Looping;
    pSound->m_Format = pStream->GetFormat();
    pSound->m_NumFrames = pStream->GetNumFrames();
    pSound->m_pStream = pStream;
    pSound->m_BufferBytes = s_StreamBufferFrames * pSound->m_Format.nBlockAlign;
    pSound->m_pStreamBuffers = new unsigned char[s_StreamBufferCount * pSound->m_BufferBytes];
    MixerSound Handle = AddSound(pSound);
    if (!Handle)
    {
        delete[] pSound->m_pStreamBuffers;
        delete pStream;
        delete pSound;
    }
    return Handle;
}

void XAudio2Mixer::ReleaseSound(MixerSound Sound)
{
    SSound* pSound = FindSound(Sound);
    if (!pSound)
        return;
    // Destroying a voice is the one call after which XAudio2 surely holds none of the sound's bytes.
    for (int i = 0; i < m_NumVoices; ++i)
    {
        if (m_Voices[i].m_Sound == pSound)
            FreeVoice(m_Voices[i]);
        if (m_Voices[i].m_pSubmitted == pSound)
            DestroySourceVoice(m_Voices[i]);
    }
    delete pSound->m_pStream;
    delete[] pSound->m_pStreamBuffers;
    delete[] pSound->m_pData;
    m_Sounds[MixerHandleSlot(Sound)] = nullptr;
    delete pSound;
}

unsigned int XAudio2Mixer::GetSoundLength(MixerSound Sound)
{
    SSound* pSound = FindSound(Sound);
    if (!pSound)
        return 0;
    return unsigned((pSound->m_NumFrames * 1000) / pSound->m_Format.nSamplesPerSec);
}

// ---- streams ----

// Fills one buffer, going round to the start when looping; returns the bytes filled.
static unsigned int ReadStreamBuffer(XAudio2Mixer::SSound& Sound, unsigned char* pBuffer)
{
    unsigned int Filled = 0;
    bool Rewound = false;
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
    if (Bytes == 0)
    {
        Sound.m_EndOfData = true;
        return;
    }
    XAUDIO2_BUFFER Buffer = {};
    Buffer.AudioBytes = Bytes;
    Buffer.pAudioData = pBuffer;
    pSource->SubmitSourceBuffer(&Buffer);
    Sound.m_NextBuffer = (Sound.m_NextBuffer + 1) % s_StreamBufferCount;
}

void XAudio2Mixer::StartStream(SVoice& Voice, SSound& Sound)
{
    if (Sound.m_StreamVoice)
        FreeVoice(*Sound.m_StreamVoice);
    Sound.m_pStream->Rewind();
    Sound.m_StreamVoice = &Voice;
    Sound.m_EndOfData = false;
    Sound.m_NextBuffer = 0;
    if (!Voice.m_pSource)
        return;
    for (int i = 0; i < s_StreamBufferCount && !Sound.m_EndOfData; ++i)
        QueueStreamBuffer(Sound, Voice.m_pSource);
}

// The buffers queue in ring order, so the ones played are the next ones to fill.
void XAudio2Mixer::RefillStream(SVoice& Voice, SSound& Sound)
{
    if (!Voice.m_pSource)
        return;
    XAUDIO2_VOICE_STATE State;
    Voice.m_pSource->GetState(&State, XAUDIO2_VOICE_NOSAMPLESPLAYED);
    for (int Free = s_StreamBufferCount - int(State.BuffersQueued); Free > 0 && !Sound.m_EndOfData; --Free)
        QueueStreamBuffer(Sound, Voice.m_pSource);
}

// ---- voices ----

bool XAudio2Mixer::MakeSourceVoice(SVoice& Voice, const SSound& Sound)
{
    if (Voice.m_pSource && SameFormat(Voice.m_SourceFormat, Sound.m_Format))
        return true;
    DestroySourceVoice(Voice);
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
    return State.SamplesPlayed - Voice.m_StartSamples;
}

bool XAudio2Mixer::QueryEnded(SVoice& Voice)
{
    SSound& Sound = *Voice.m_Sound;
    if (!Voice.m_pSource)
        return !Sound.m_Looping && FramesPlayed(Voice) >= Sound.m_NumFrames;
    XAUDIO2_VOICE_STATE State;
    Voice.m_pSource->GetState(&State, XAUDIO2_VOICE_NOSAMPLESPLAYED);
    return State.BuffersQueued == 0 && (!Sound.m_IsStream || Sound.m_EndOfData);
}

void XAudio2Mixer::FreeVoice(SVoice& Voice)
{
    if (Voice.m_pSource)
    {
        Voice.m_pSource->Stop();
        Voice.m_pSource->FlushSourceBuffers();
    }
    if (Voice.m_Sound && Voice.m_Sound->m_StreamVoice == &Voice)
        Voice.m_Sound->m_StreamVoice = nullptr;
    Voice.m_Sound = nullptr;
    Voice.m_Paused = false;
    Voice.m_Ended = false;
    Voice.m_Group = 0;
    Voice.m_Generation = NextMixerGeneration(Voice.m_Generation);
}

XAudio2Mixer::SVoice* XAudio2Mixer::FindVoice(MixerChannel Channel)
{
    int Index = MixerHandleSlot(Channel);
    if (Index < 0 || Index >= m_NumVoices)
        return nullptr;
    SVoice& Voice = m_Voices[Index];
    if (Voice.m_Generation != MixerHandleGeneration(Channel) || !Voice.m_Sound)
        return nullptr;
    if (Voice.m_Ended)
    {
        FreeVoice(Voice);
        return nullptr;
    }
    return &Voice;
}

XAudio2Mixer::SVoice& XAudio2Mixer::TakeVoice()
{
    SVoice* pOldest = &m_Voices[0];
    for (int i = 0; i < m_NumVoices; ++i)
    {
        SVoice& Voice = m_Voices[i];
        if (Voice.m_Sound && Voice.m_Ended)
            FreeVoice(Voice);
        if (!Voice.m_Sound)
            return Voice;
        if (Voice.m_StartOrder < pOldest->m_StartOrder)
            pOldest = &Voice;
    }
    FreeVoice(*pOldest);
    return *pOldest;
}

MixerChannel XAudio2Mixer::PlaySound(MixerSound Sound, bool Paused)
{
    SSound* pSound = FindSound(Sound);
    if (!pSound || m_NumVoices == 0)
        return 0;
    SVoice& Voice = TakeVoice();
    if (m_pEngine && !MakeSourceVoice(Voice, *pSound))
        return 0;
    Voice.m_Sound = pSound;
    Voice.m_Paused = Paused;
    Voice.m_StartOrder = ++m_PlayCount;
    Voice.m_Pan = 0.0f;
    Voice.m_SilentFrames = 0.0;
    if (Voice.m_pSource)
    {
        XAUDIO2_VOICE_STATE State;
        Voice.m_pSource->GetState(&State);
        Voice.m_StartSamples = State.SamplesPlayed;
        Voice.m_pSubmitted = pSound;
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
    if (Voice.m_pSource && !Paused)
        Voice.m_pSource->Start();
    return MakeMixerHandle(Voice.m_Generation, int(&Voice - m_Voices));
}

int XAudio2Mixer::GetChannelsPlaying()
{
    int Count = 0;
    for (int i = 0; i < m_NumVoices; ++i)
    {
        SVoice& Voice = m_Voices[i];
        if (Voice.m_Sound && Voice.m_Ended)
            FreeVoice(Voice);
        if (Voice.m_Sound)
            ++Count;
    }
    return Count;
}

void XAudio2Mixer::SetChannelPaused(MixerChannel Channel, bool Paused)
{
    SVoice* pVoice = FindVoice(Channel);
    if (!pVoice || pVoice->m_Paused == Paused)
        return;
    pVoice->m_Paused = Paused;
    if (!pVoice->m_pSource)
        return;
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
    if (Sound.m_NumFrames > 0)
        Frame = Sound.m_Looping ? Frame % Sound.m_NumFrames : (Frame < Sound.m_NumFrames ? Frame : Sound.m_NumFrames);
    return unsigned((Frame * 1000) / Sound.m_Format.nSamplesPerSec);
}

// ---- output: pan, group and reverb ----

// Sends the voice to the mastering voice and, in a group running a reverb, to the group's submix
// too; the direct send then carries the dry level. Pan is constant power: a mono voice's two gains
// keep their squares summing to one.
void XAudio2Mixer::ApplyOutput(SVoice& Voice)
{
    if (!Voice.m_pSource || !Voice.m_Sound)
        return;
    SGroup* pGroup = FindGroup(Voice.m_Group);
    SDSP* pDSP = pGroup ? FindDSP(pGroup->m_DSP) : nullptr;
    bool Wet = pDSP && pGroup->m_pSubmix;
    XAUDIO2_SEND_DESCRIPTOR Sends[2] = { { 0, m_pMaster }, { 0, Wet ? pGroup->m_pSubmix : nullptr } };
    XAUDIO2_VOICE_SENDS SendList = { Wet ? 2u : 1u, Sends };
    Voice.m_pSource->SetOutputVoices(&SendList);

    float Matrix[4] = { 1.0f, 0.0f, 0.0f, 1.0f };
    UINT32 Inputs = Voice.m_SourceFormat.nChannels;
    if (Inputs == 1)
    {
        float Angle = (Voice.m_Pan + 1.0f) * 0.25f * 3.14159265f;
        Matrix[0] = cosf(Angle);
        Matrix[1] = sinf(Angle);
    }
    if (Wet)
        Voice.m_pSource->SetOutputMatrix(pGroup->m_pSubmix, Inputs, s_OutputChannels, Matrix);
    float Dry = Wet ? pDSP->m_DryGain : 1.0f;
    for (int i = 0; i < 4; ++i)
        Matrix[i] *= Dry;
    Voice.m_pSource->SetOutputMatrix(m_pMaster, Inputs, s_OutputChannels, Matrix);
}

void XAudio2Mixer::ApplyOutputToGroup(MixerGroup Group)
{
    for (int i = 0; i < m_NumVoices; ++i)
        if (m_Voices[i].m_Sound && m_Voices[i].m_Group == Group)
            ApplyOutput(m_Voices[i]);
}

bool XAudio2Mixer::IsChannelInReverb(MixerChannel Channel)
{
    SVoice* pVoice = FindVoice(Channel);
    SGroup* pGroup = pVoice ? FindGroup(pVoice->m_Group) : nullptr;
    return pGroup && FindDSP(pGroup->m_DSP) != nullptr;
}

XAudio2Mixer::SGroup* XAudio2Mixer::FindGroup(MixerGroup Group)
{
    int Index = MixerHandleSlot(Group);
    if (Index < 0 || Index >= m_NumGroups || !m_Groups[Index].m_InUse || m_Groups[Index].m_Generation != MixerHandleGeneration(Group))
        return nullptr;
    return &m_Groups[Index];
}

XAudio2Mixer::SDSP* XAudio2Mixer::FindDSP(MixerDSP DSP)
{
    int Index = MixerHandleSlot(DSP);
    if (Index < 0 || Index >= m_NumDSPs || !m_DSPs[Index].m_InUse || m_DSPs[Index].m_Generation != MixerHandleGeneration(DSP))
        return nullptr;
    return &m_DSPs[Index];
}

void XAudio2Mixer::SetChannelGroup(MixerChannel Channel, MixerGroup Group)
{
    SVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return;
    pVoice->m_Group = FindGroup(Group) ? Group : 0;
    ApplyOutput(*pVoice);
}

MixerGroup XAudio2Mixer::CreateChannelGroup(const char*)
{
    for (int i = 0; i < m_NumGroups; ++i)
    {
        SGroup& Group = m_Groups[i];
        if (Group.m_InUse)
            continue;
        Group.m_InUse = true;
        Group.m_DSP = 0;
        return MakeMixerHandle(Group.m_Generation, i);
    }
    return 0;
}

void XAudio2Mixer::ReleaseChannelGroup(MixerGroup Group)
{
    SGroup* pGroup = FindGroup(Group);
    if (!pGroup)
        return;
    SDSP* pDSP = FindDSP(pGroup->m_DSP);
    if (pDSP)
        pDSP->m_Group = 0;
    pGroup->m_DSP = 0;
    // Its voices send straight to the mastering voice before the submix goes.
    for (int i = 0; i < m_NumVoices; ++i)
        if (m_Voices[i].m_Group == Group)
        {
            m_Voices[i].m_Group = 0;
            ApplyOutput(m_Voices[i]);
        }
    if (pGroup->m_pSubmix)
        pGroup->m_pSubmix->DestroyVoice();
    pGroup->m_pSubmix = nullptr;
    pGroup->m_InUse = false;
    pGroup->m_Generation = NextMixerGeneration(pGroup->m_Generation);
}

MixerDSP XAudio2Mixer::CreateReverbDSP()
{
    for (int i = 0; i < m_NumDSPs; ++i)
    {
        SDSP& DSP = m_DSPs[i];
        if (DSP.m_InUse)
            continue;
        DSP.m_InUse = true;
        DSP.m_Group = 0;
        DSP.m_DryGain = 1.0f;
        memcpy(DSP.m_Parameters, kDefaultReverbParameters, sizeof(kDefaultReverbParameters));
        return MakeMixerHandle(DSP.m_Generation, i);
    }
    return 0;
}

// Converts the parameters, hands them to the group's effect, and sets its voices' dry level.
void XAudio2Mixer::ApplyDSP(SDSP& DSP)
{
    SXAudio2Reverb Reverb;
    ConvertReverbToXAudio2(DSP.m_Parameters, Reverb);
    DSP.m_DryGain = Reverb.m_DryGain;
    SGroup* pGroup = FindGroup(DSP.m_Group);
    if (!pGroup)
        return;
    if (pGroup->m_pSubmix)
        pGroup->m_pSubmix->SetEffectParameters(0, &Reverb.m_Effect, sizeof(Reverb.m_Effect));
    ApplyOutputToGroup(DSP.m_Group);
}

void XAudio2Mixer::AddGroupDSP(MixerGroup Group, MixerDSP DSP)
{
    SGroup* pGroup = FindGroup(Group);
    SDSP* pDSP = FindDSP(DSP);
    if (!pGroup || !pDSP)
        return;
    SDSP* pPrevious = FindDSP(pGroup->m_DSP);
    if (pPrevious)
        pPrevious->m_Group = 0;
    SGroup* pPreviousGroup = FindGroup(pDSP->m_Group);
    if (pPreviousGroup && pPreviousGroup != pGroup)
    {
        pPreviousGroup->m_DSP = 0;
        ApplyOutputToGroup(pDSP->m_Group);
    }
    pGroup->m_DSP = DSP;
    pDSP->m_Group = Group;
    // The group's submix and its reverb are made once, with the group's first reverb; the unit's
    // parameters are what changes from one DSP to the next.
    if (m_pEngine && !pGroup->m_pSubmix)
    {
        IUnknown* pEffect = nullptr;
        if (SUCCEEDED(CreateAudioReverb(&pEffect)))
        {
            XAUDIO2_EFFECT_DESCRIPTOR Descriptor = { pEffect, TRUE, s_OutputChannels };
            XAUDIO2_EFFECT_CHAIN Chain = { 1, &Descriptor };
            if (FAILED(m_pEngine->CreateSubmixVoice(&pGroup->m_pSubmix, s_OutputChannels, s_SampleRate, 0, 0, nullptr, &Chain)))
                pGroup->m_pSubmix = nullptr;
            // The voice holds its own reference to the effect.
            pEffect->Release();
        }
    }
    ApplyDSP(*pDSP);
}

void XAudio2Mixer::SetDSPParameter(MixerDSP DSP, int Index, float Value)
{
    SDSP* pDSP = FindDSP(DSP);
    if (!pDSP || Index < 0 || Index >= ERP_Count)
        return;
    pDSP->m_Parameters[Index] = Value;
    ApplyDSP(*pDSP);
}

void XAudio2Mixer::ReleaseDSP(MixerDSP DSP)
{
    SDSP* pDSP = FindDSP(DSP);
    if (!pDSP)
        return;
    SGroup* pGroup = FindGroup(pDSP->m_Group);
    if (pGroup)
    {
        pGroup->m_DSP = 0;
        ApplyOutputToGroup(pDSP->m_Group);
    }
    pDSP->m_InUse = false;
    pDSP->m_Group = 0;
    pDSP->m_Generation = NextMixerGeneration(pDSP->m_Generation);
}
