// backgrounddevicemixer -- the sound device opened on a thread of its own while the game plays on
// silently, then handed everything that plays.
#include "backgrounddevicemixer.h"

#include "mixervalues.h"
#include "openalmixer.h"
#include "resumingmixer.h"
#include "silentmixer.h"
#include "voicetable.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

// The game never destroys its mixer, so the process may end while a device is being opened; its
// Init must not run on while the process comes down (OpenAL's handler at exit closes the devices it
// knows of, and the libraries beneath are torn down after). Each opening counts itself from before
// its worker starts until the device's Init has returned, and WaitForOpenings runs at exit. It is
// registered again with every opening: handlers at exit run last registered first, so it runs before
// any the device mixer registered when it was made. The wait has a bound: a device that has not
// answered by then (a sound server that never answers, a device file nothing reads) is stuck where
// it waits, and the process leaves without it.
static const std::chrono::milliseconds kLongestOpeningWait(1000);
static std::mutex s_OpeningLock;
static std::condition_variable s_OpeningEnded;
static int s_Openings = 0;

static void BeginOpening()
{
    {
        std::lock_guard<std::mutex> Lock(s_OpeningLock);
        ++s_Openings;
    }
    atexit(BackgroundDeviceMixer::WaitForOpenings);
}

// Told under the lock, so that a waiter at exit cannot go on while the worker is still in here.
static void EndOpening()
{
    std::lock_guard<std::mutex> Lock(s_OpeningLock);
    --s_Openings;
    s_OpeningEnded.notify_all();
}

void BackgroundDeviceMixer::WaitForOpenings()
{
    std::unique_lock<std::mutex> Lock(s_OpeningLock);
    s_OpeningEnded.wait_for(Lock, kLongestOpeningWait, []() { return s_Openings == 0; });
}

// The handle in the mixer that plays of what a handle of this mixer names; 0 for none.
template <typename T>
static unsigned int TargetOf(HandlePool<T>& Pool, unsigned int Handle)
{
    T* pRecord = Pool.Find(Handle);
    return pRecord ? pRecord->m_Target : 0;
}

// A fresh record in Pool for Target, a new object of the mixer that plays, and its handle in Handle;
// null, with Target released, when the pool is full, and null when there is no Target.
template <typename T, typename TRelease>
static T* AddRecord(HandlePool<T>& Pool, unsigned int Target, unsigned int& Handle, TRelease Release)
{
    Handle = Target ? Pool.Make() : 0;
    T* pRecord = Pool.Find(Handle);
    if (!pRecord)
    {
        if (Target)
            Release(Target);
        return nullptr;
    }
    *pRecord = T();
    pRecord->m_Target = Target;
    return pRecord;
}

BackgroundDeviceMixer::BackgroundDeviceMixer(IResumingMixer* pDevice)
    : m_pActive(nullptr)
    , m_pSilent(new SilentMixer())
    , m_pDevice(pDevice)
    , m_Initialised(false)
    , m_Answered(false)
    , m_Opened(false)
    , m_Opening(false)
    , m_PlayCount(0)
    , m_Sounds(HandlePool<SBackgroundSound>::kMaxSlots)
    , m_Groups(HandlePool<SBackgroundGroup>::kMaxSlots)
    , m_DSPs(HandlePool<SBackgroundDSP>::kMaxSlots)
    , m_Channels(HandlePool<SBackgroundChannel>::kMaxSlots)
{
    m_pActive = m_pSilent;
}

// A game that ends while the device opens waits for it, so that it is closed, not left half open.
BackgroundDeviceMixer::~BackgroundDeviceMixer()
{
    if (m_Worker.joinable())
        m_Worker.join();
    for (int i = 0; i < m_Sounds.GetNumSlots(); ++i)
        if (m_Sounds.IsLive(i))
            ReleaseSoundRecord(m_Sounds.At(i));
    for (int i = 0; i < m_Groups.GetNumSlots(); ++i)
        if (m_Groups.IsLive(i))
            free(m_Groups.At(i).m_pName);
    delete m_pSilent;
    delete m_pDevice;
}

bool BackgroundDeviceMixer::Init(int MaxChannels)
{
    if (m_Initialised)
        return false;
    m_Initialised = true;
    m_pSilent->Init(MaxChannels);
    m_Opening = true;
    BeginOpening();
    try
    {
        m_Worker = std::thread([this, MaxChannels]() {
            m_Opened = m_pDevice->Init(MaxChannels);
            m_Answered.store(true, std::memory_order_release);
            EndOpening();
        });
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the device is opened here, as it was before there was a worker.
        m_Opened = m_pDevice->Init(MaxChannels);
        m_Answered.store(true, std::memory_order_release);
        EndOpening();
    }
    return true;
}

void BackgroundDeviceMixer::Update(float ElapsedSeconds)
{
    m_pActive->Update(ElapsedSeconds);
    if (m_Opening && m_Answered.load(std::memory_order_acquire))
        TakeDeviceAnswer();
    ForgetEndedChannels();
}

bool BackgroundDeviceMixer::IsOpening() const
{
    return m_Opening;
}

bool BackgroundDeviceMixer::IsOnDevice() const
{
    return m_pActive == m_pDevice;
}

// ---- the hand-over ----

void BackgroundDeviceMixer::TakeDeviceAnswer()
{
    if (m_Worker.joinable())
        m_Worker.join();
    m_Opening = false;
    if (m_Opened)
    {
        HandOver();
        return;
    }
    delete m_pDevice;
    m_pDevice = nullptr;
    ReportNoSoundDevice();
    // The silent mixer stays: the copies kept for the device are not needed any more.
    for (int i = 0; i < m_Sounds.GetNumSlots(); ++i)
    {
        delete[] m_Sounds.At(i).m_pBytes;
        m_Sounds.At(i).m_pBytes = nullptr;
    }
}

// Sounds, groups and reverbs first, so that the channels find them; channels in the order they
// started, so that the device takes over the same voice when all are busy.
void BackgroundDeviceMixer::HandOver()
{
    for (int i = 0; i < m_Sounds.GetNumSlots(); ++i)
    {
        if (!m_Sounds.IsLive(i))
            continue;
        SBackgroundSound& Sound = m_Sounds.At(i);
        if (Sound.m_IsStream)
            Sound.m_Target = m_pDevice->CreateStreamSound(Sound.m_pPath, Sound.m_FileOffset, Sound.m_Length, Sound.m_Looping);
        else
            Sound.m_Target = m_pDevice->CreateSampleSound(Sound.m_pBytes, Sound.m_NumBytes, Sound.m_Looping);
        delete[] Sound.m_pBytes;
        Sound.m_pBytes = nullptr;
    }
    for (int i = 0; i < m_Groups.GetNumSlots(); ++i)
        if (m_Groups.IsLive(i))
            m_Groups.At(i).m_Target = m_pDevice->CreateChannelGroup(m_Groups.At(i).m_pName);
    for (int i = 0; i < m_DSPs.GetNumSlots(); ++i)
    {
        if (!m_DSPs.IsLive(i))
            continue;
        SBackgroundDSP& DSP = m_DSPs.At(i);
        DSP.m_Target = m_pDevice->CreateReverbDSP();
        for (int Index = 0; Index < ERP_Count; ++Index)
            m_pDevice->SetDSPParameter(DSP.m_Target, Index, DSP.m_Parameters[Index]);
        SBackgroundGroup* pGroup = m_Groups.Find(DSP.m_Group);
        if (pGroup && pGroup->m_DSP == m_DSPs.HandleAt(i))
            m_pDevice->AddGroupDSP(pGroup->m_Target, DSP.m_Target);
    }

    std::vector<SBackgroundChannel*> Channels;
    for (int i = 0; i < m_Channels.GetNumSlots(); ++i)
        if (m_Channels.IsLive(i))
            Channels.push_back(&m_Channels.At(i));
    std::sort(Channels.begin(), Channels.end(), [](const SBackgroundChannel* pA, const SBackgroundChannel* pB) {
        return pA->m_StartOrder < pB->m_StartOrder;
    });
    for (SBackgroundChannel* pChannel : Channels)
        HandOverChannel(*pChannel);

    m_pActive = m_pDevice;
    delete m_pSilent;
    m_pSilent = nullptr;
}

// Started held paused, so that its first samples are heard with its own volume, pan and group.
void BackgroundDeviceMixer::HandOverChannel(SBackgroundChannel& Channel)
{
    const MixerChannel Silent = Channel.m_Target;
    Channel.m_Target = 0;
    const MixerSound Sound = TargetOf(m_Sounds, Channel.m_Sound);
    if (!Sound || !m_pSilent->IsChannelPlaying(Silent))
        return;
    const MixerChannel Target = m_pDevice->PlaySoundFrom(Sound, true, m_pSilent->GetChannelFrame(Silent));
    if (!Target)
        return;
    Channel.m_Target = Target;
    if (Channel.m_HasVolume)
        m_pDevice->SetChannelVolume(Target, Channel.m_Volume);
    if (Channel.m_HasPan)
        m_pDevice->SetChannelPan(Target, Channel.m_Pan);
    const MixerGroup Group = TargetOf(m_Groups, Channel.m_Group);
    if (Group)
        m_pDevice->SetChannelGroup(Target, Group);
    if (!m_pSilent->GetChannelPaused(Silent))
        m_pDevice->SetChannelPaused(Target, false);
}

// A channel's handle lives until it is stopped or found ended here, once per Update, so that
// channels nobody asks after do not pile up.
void BackgroundDeviceMixer::ForgetEndedChannels()
{
    for (int i = 0; i < m_Channels.GetNumSlots(); ++i)
        if (m_Channels.IsLive(i) && !m_pActive->IsChannelPlaying(m_Channels.At(i).m_Target))
            m_Channels.FreeAt(i);
}

MixerChannel BackgroundDeviceMixer::TargetChannel(MixerChannel Channel)
{
    return TargetOf(m_Channels, Channel);
}

// ---- sounds ----

MixerSound BackgroundDeviceMixer::CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping)
{
    MixerSound Handle = 0;
    SBackgroundSound* pSound = AddRecord(m_Sounds, m_pActive->CreateSampleSound(pData, NumBytes, Looping), Handle,
                                         [this](MixerSound Target) { m_pActive->ReleaseSound(Target); });
    if (!pSound)
        return 0;
    pSound->m_Looping = Looping;
    if (m_Opening)
    {
        pSound->m_pBytes = new unsigned char[NumBytes];
        memcpy(pSound->m_pBytes, pData, NumBytes);
        pSound->m_NumBytes = NumBytes;
    }
    return Handle;
}

MixerSound BackgroundDeviceMixer::CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping)
{
    MixerSound Handle = 0;
    SBackgroundSound* pSound = AddRecord(m_Sounds, m_pActive->CreateStreamSound(pPath, FileOffset, Length, Looping), Handle,
                                         [this](MixerSound Target) { m_pActive->ReleaseSound(Target); });
    if (!pSound)
        return 0;
    pSound->m_IsStream = true;
    pSound->m_Looping = Looping;
    pSound->m_pPath = strdup(pPath);
    pSound->m_FileOffset = FileOffset;
    pSound->m_Length = Length;
    return Handle;
}

void BackgroundDeviceMixer::ReleaseSoundRecord(SBackgroundSound& Sound)
{
    delete[] Sound.m_pBytes;
    Sound.m_pBytes = nullptr;
    free(Sound.m_pPath);
    Sound.m_pPath = nullptr;
}

void BackgroundDeviceMixer::ReleaseSound(MixerSound Sound)
{
    SBackgroundSound* pSound = m_Sounds.Find(Sound);
    if (!pSound)
        return;
    m_pActive->ReleaseSound(pSound->m_Target);
    ReleaseSoundRecord(*pSound);
    m_Sounds.Free(Sound);
}

unsigned int BackgroundDeviceMixer::GetSoundLength(MixerSound Sound)
{
    return m_pActive->GetSoundLength(TargetOf(m_Sounds, Sound));
}

// ---- channels ----

MixerChannel BackgroundDeviceMixer::PlaySound(MixerSound Sound, bool Paused)
{
    MixerChannel Handle = 0;
    SBackgroundChannel* pChannel = AddRecord(m_Channels, m_pActive->PlaySound(TargetOf(m_Sounds, Sound), Paused), Handle,
                                             [this](MixerChannel Target) { m_pActive->StopChannel(Target); });
    if (!pChannel)
        return 0;
    pChannel->m_Sound = Sound;
    pChannel->m_StartOrder = ++m_PlayCount;
    return Handle;
}

int BackgroundDeviceMixer::GetChannelsPlaying()
{
    return m_pActive->GetChannelsPlaying();
}

void BackgroundDeviceMixer::SetChannelPaused(MixerChannel Channel, bool Paused)
{
    m_pActive->SetChannelPaused(TargetChannel(Channel), Paused);
}

bool BackgroundDeviceMixer::GetChannelPaused(MixerChannel Channel)
{
    return m_pActive->GetChannelPaused(TargetChannel(Channel));
}

bool BackgroundDeviceMixer::IsChannelPlaying(MixerChannel Channel)
{
    return m_pActive->IsChannelPlaying(TargetChannel(Channel));
}

void BackgroundDeviceMixer::StopChannel(MixerChannel Channel)
{
    if (!m_Channels.Find(Channel))
        return;
    m_pActive->StopChannel(TargetChannel(Channel));
    m_Channels.Free(Channel);
}

void BackgroundDeviceMixer::SetChannelVolume(MixerChannel Channel, float Volume)
{
    SBackgroundChannel* pChannel = m_Channels.Find(Channel);
    if (!pChannel)
        return;
    pChannel->m_HasVolume = true;
    pChannel->m_Volume = Volume;
    m_pActive->SetChannelVolume(pChannel->m_Target, Volume);
}

void BackgroundDeviceMixer::SetChannelPan(MixerChannel Channel, float Pan)
{
    SBackgroundChannel* pChannel = m_Channels.Find(Channel);
    if (!pChannel)
        return;
    pChannel->m_HasPan = true;
    pChannel->m_Pan = Pan;
    m_pActive->SetChannelPan(pChannel->m_Target, Pan);
}

void BackgroundDeviceMixer::SetChannelGroup(MixerChannel Channel, MixerGroup Group)
{
    SBackgroundChannel* pChannel = m_Channels.Find(Channel);
    if (!pChannel)
        return;
    pChannel->m_Group = m_Groups.Find(Group) ? Group : 0;
    m_pActive->SetChannelGroup(pChannel->m_Target, TargetOf(m_Groups, Group));
}

unsigned int BackgroundDeviceMixer::GetChannelPosition(MixerChannel Channel)
{
    return m_pActive->GetChannelPosition(TargetChannel(Channel));
}

// ---- groups and reverbs ----

MixerGroup BackgroundDeviceMixer::CreateChannelGroup(const char* pName)
{
    MixerGroup Handle = 0;
    SBackgroundGroup* pGroup = AddRecord(m_Groups, m_pActive->CreateChannelGroup(pName), Handle,
                                         [this](MixerGroup Target) { m_pActive->ReleaseChannelGroup(Target); });
    if (!pGroup)
        return 0;
    pGroup->m_pName = pName ? strdup(pName) : nullptr;
    return Handle;
}

void BackgroundDeviceMixer::ReleaseChannelGroup(MixerGroup Group)
{
    SBackgroundGroup* pGroup = m_Groups.Find(Group);
    if (!pGroup)
        return;
    m_pActive->ReleaseChannelGroup(pGroup->m_Target);
    SBackgroundDSP* pDSP = m_DSPs.Find(pGroup->m_DSP);
    if (pDSP)
        pDSP->m_Group = 0;
    free(pGroup->m_pName);
    pGroup->m_pName = nullptr;
    m_Groups.Free(Group);
}

MixerDSP BackgroundDeviceMixer::CreateReverbDSP()
{
    MixerDSP Handle = 0;
    SBackgroundDSP* pDSP = AddRecord(m_DSPs, m_pActive->CreateReverbDSP(), Handle,
                                     [this](MixerDSP Target) { m_pActive->ReleaseDSP(Target); });
    if (!pDSP)
        return 0;
    memcpy(pDSP->m_Parameters, kDefaultReverbParameters, sizeof(kDefaultReverbParameters));
    return Handle;
}

void BackgroundDeviceMixer::AddGroupDSP(MixerGroup Group, MixerDSP DSP)
{
    SBackgroundGroup* pGroup = m_Groups.Find(Group);
    SBackgroundDSP* pDSP = m_DSPs.Find(DSP);
    if (!pGroup || !pDSP)
        return;
    LinkGroupDSP(m_Groups, m_DSPs, Group, DSP);
    m_pActive->AddGroupDSP(pGroup->m_Target, pDSP->m_Target);
}

void BackgroundDeviceMixer::SetDSPParameter(MixerDSP DSP, int Index, float Value)
{
    SBackgroundDSP* pDSP = m_DSPs.Find(DSP);
    if (!pDSP || Index < 0 || Index >= ERP_Count)
        return;
    pDSP->m_Parameters[Index] = Value;
    m_pActive->SetDSPParameter(pDSP->m_Target, Index, Value);
}

void BackgroundDeviceMixer::ReleaseDSP(MixerDSP DSP)
{
    SBackgroundDSP* pDSP = m_DSPs.Find(DSP);
    if (!pDSP)
        return;
    UnlinkDSP(m_Groups, *pDSP);
    m_pActive->ReleaseDSP(pDSP->m_Target);
    m_DSPs.Free(DSP);
}

bool BackgroundDeviceMixer::HasOutputFailed()
{
    return m_pActive->HasOutputFailed();
}
