// xaudio2mixer -- the mixer over XAudio2 2.8: the device, Init, and the per-frame update with its silent clock.
// The mixer's class comes before windows.h, whose PlaySound macro would rename the method; the
// device enumerator's GUIDs are defined here, so initguid.h comes before xaudio2.h, which brings
// in mmdeviceapi.h.
#include "xaudio2mixer.h"

#include <initguid.h>
#include <mmdeviceapi.h>
#include <objbase.h>

#include "xaudio2mixer_local.h"

#include "platformdebugoutput.h"

template class VoiceMixer<SXA2Records>;

static const float kMaxSilentStep = 10.0f;     // a longer gap (a stopped process) is cut to this

// The game's own sounds are 16-bit mono at 44.1 kHz: the pool is made in that format.
static WAVEFORMATEX GameSoundFormat()
{
    WAVEFORMATEX Format = {};
    Format.wFormatTag = WAVE_FORMAT_PCM;
    Format.nChannels = 1;
    Format.nSamplesPerSec = XAudio2Mixer::kSampleRate;
    Format.wBitsPerSample = 16;
    Format.nBlockAlign = 2;
    Format.nAvgBytesPerSec = Format.nSamplesPerSec * Format.nBlockAlign;
    return Format;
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
{
}

XAudio2Mixer::~XAudio2Mixer()
{
    for (int i = 0; i < m_Sounds.GetNumSlots(); ++i)
        if (m_Sounds.IsLive(i))
            ReleaseSound(m_Sounds.HandleAt(i));
    CloseDevice();
    if (m_ComStarted)
        CoUninitialize();
}

// Voices and submixes go before the engine: destroying a voice waits until XAudio2 has let go of
// its buffers.
void XAudio2Mixer::CloseDevice()
{
    for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
        DestroySourceVoice(m_Voices.At(i));
    for (int i = 0; i < m_Groups.GetNumSlots(); ++i)
    {
        SXA2Group& Group = m_Groups.At(i);
        if (Group.m_pSubmix)
            Group.m_pSubmix->DestroyVoice();
        Group.m_pSubmix = nullptr;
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
    if (FAILED(m_pEngine->CreateMasteringVoice(&m_pMaster, kOutputChannels, kSampleRate)))
    {
        m_pMaster = nullptr;
        CloseDevice();
        return false;
    }
    return true;
}

// A run without a device still has its voices, kept by the silent clock: Init never fails.
bool XAudio2Mixer::OpenOutput(int)
{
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
    return true;
}

bool XAudio2Mixer::MakeVoice(SXA2Voice& Voice)
{
    Voice.m_SourceFormat = GameSoundFormat();
    if (m_pEngine && FAILED(m_pEngine->CreateSourceVoice(&Voice.m_pSource, &Voice.m_SourceFormat)))
        Voice.m_pSource = nullptr;
    return true;
}

bool XAudio2Mixer::IsSilent() const
{
    return m_pEngine == nullptr;
}

// ---- per-frame update ----

void XAudio2Mixer::Update(float ElapsedSeconds)
{
    float Step = ElapsedSeconds > 0.0f ? ElapsedSeconds : 0.0f;
    if (Step > kMaxSilentStep)
        Step = kMaxSilentStep;
    for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
    {
        SXA2Voice& Voice = m_Voices.At(i);
        if (!Voice.m_Sound)
            continue;
        if (!m_pEngine && !Voice.m_Paused)
            Voice.m_SilentFrames += double(Step) * Voice.m_Sound->m_Format.nSamplesPerSec;
        if (m_pEngine && Voice.m_Sound->m_IsStream)
            RefillStream(Voice, *Voice.m_Sound);
        Voice.m_Ended = QueryEnded(Voice);
    }
}
