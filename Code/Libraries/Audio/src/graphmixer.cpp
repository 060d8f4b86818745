// graphmixer -- the silent mixer's time, played on an audio graph.
#include "graphmixer.h"

#include "mixervalues.h"
#include "reverbimpulse.h"
#include "wavereader.h"

#include <cmath>

// ---- the tables: one record per slot of the silent mixer's pools, named by the handle it gave ----

template <typename T>
static T* FindRecord(Array<T>& Records, unsigned int Handle)
{
    int Slot = HandleSlot(Handle);
    if (Handle == 0 || Slot < 0 || unsigned(Slot) >= Records.Size())
        return nullptr;
    return Records[unsigned(Slot)].m_Handle == Handle ? &Records[unsigned(Slot)] : nullptr;
}

// A fresh record for a handle the silent mixer has just given out.
template <typename T>
static T& MakeRecord(Array<T>& Records, unsigned int Handle)
{
    unsigned Slot = unsigned(HandleSlot(Handle));
    while (Records.Size() <= Slot)
        Records.PushBack(T());
    Records[Slot] = T();
    Records[Slot].m_Handle = Handle;
    return Records[Slot];
}

GraphMixer::GraphMixer(IAudioGraph* pGraph)
    : m_pGraph(pGraph)
{
}

GraphMixer::~GraphMixer()
{
    delete m_pGraph;
}

bool GraphMixer::Init(int MaxChannels)
{
    return m_pGraph->Open() && m_Clock.Init(MaxChannels);
}

void GraphMixer::Update(float ElapsedSeconds)
{
    m_Clock.Update(ElapsedSeconds);
    StopEndedVoices();
    for (unsigned i = 0; i < m_Groups.Size(); ++i)
    {
        SGraphDSP* pDSP = m_Groups[i].m_Handle ? FindDSP(m_Groups[i].m_DSP) : nullptr;
        if (pDSP && pDSP->m_Changed)
            ApplyBus(int(i), m_Groups[i]);
    }
}

// ---- sounds ----

SGraphSound* GraphMixer::FindSound(MixerSound Sound)
{
    return FindRecord(m_Sounds, Sound);
}

MixerSound GraphMixer::AddSound(MixerSound Sound, const void* pImage, unsigned int NumBytes, bool Looping)
{
    if (!Sound)
        return 0;
    SGraphSound& Record = MakeRecord(m_Sounds, Sound);
    SWaveLayout Layout;
    Record.m_Looping = Looping;
    // What the reader cannot place in time is not handed to the graph: it plays unheard.
    if (ReadWaveLayout(pImage, NumBytes, Layout, nullptr))
    {
        Record.m_NumChannels = Layout.m_NumChannels;
        Record.m_SampleRate = Layout.m_SampleRate;
        Record.m_Buffer = m_pGraph->CreateBuffer(pImage, NumBytes);
    }
    return Sound;
}

MixerSound GraphMixer::CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping)
{
    return AddSound(m_Clock.CreateSampleSound(pData, NumBytes, Looping), pData, NumBytes, Looping);
}

MixerSound GraphMixer::CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping)
{
    MixerSound Sound = m_Clock.CreateStreamSound(pPath, FileOffset, Length, Looping);
    if (!Sound)
        return 0;
    // The clock has measured the window; the graph decodes it whole, as a sample.
    unsigned int NumBytes = 0;
    unsigned char* pBytes = ReadFileWindow(pPath, FileOffset, Length, NumBytes);
    AddSound(Sound, pBytes, NumBytes, Looping);
    delete[] pBytes;
    return Sound;
}

void GraphMixer::ReleaseSound(MixerSound Sound)
{
    SGraphSound* pSound = FindSound(Sound);
    m_Clock.ReleaseSound(Sound);
    StopEndedVoices();
    if (!pSound)
        return;
    if (pSound->m_Buffer)
        m_pGraph->ReleaseBuffer(pSound->m_Buffer);
    *pSound = SGraphSound();
}

unsigned int GraphMixer::GetSoundLength(MixerSound Sound)
{
    return m_Clock.GetSoundLength(Sound);
}

// ---- voices ----

SGraphVoice* GraphMixer::FindVoice(MixerChannel Channel)
{
    SGraphVoice* pVoice = FindRecord(m_Voices, Channel);
    return pVoice && m_Clock.IsChannelPlaying(Channel) ? pVoice : nullptr;
}

void GraphMixer::StartVoice(int Slot, SGraphVoice& Voice)
{
    SGraphSound* pSound = FindSound(Voice.m_Sound);
    if (!pSound || !pSound->m_Buffer || pSound->m_SampleRate <= 0)
        return;
    double Offset = double(m_Clock.GetChannelFrame(Voice.m_Handle)) / double(pSound->m_SampleRate);
    m_pGraph->StartVoice(Slot, pSound->m_Buffer, pSound->m_Looping, Offset);
    Voice.m_Sounding = true;
}

// A voice whose channel has ended, been stopped or been taken over falls silent. (Asking the clock
// lets it free an ended voice a little sooner than it would itself, which changes no answer: an
// ended voice counts as free everywhere.)
void GraphMixer::StopEndedVoices()
{
    for (unsigned i = 0; i < m_Voices.Size(); ++i)
    {
        SGraphVoice& Voice = m_Voices[i];
        if (!Voice.m_Handle || m_Clock.IsChannelPlaying(Voice.m_Handle))
            continue;
        if (Voice.m_Sounding)
            m_pGraph->StopVoice(int(i));
        Voice = SGraphVoice();
    }
}

MixerChannel GraphMixer::PlaySound(MixerSound Sound, bool Paused)
{
    MixerChannel Channel = m_Clock.PlaySound(Sound, Paused);
    StopEndedVoices();
    if (!Channel)
        return 0;
    const int Slot = HandleSlot(Channel);
    SGraphVoice& Voice = MakeRecord(m_Voices, Channel);
    Voice.m_Sound = Sound;
    m_pGraph->SetVoiceGain(Slot, 1.0f);
    m_pGraph->SetVoicePan(Slot, 0.0f);
    m_pGraph->SetVoiceBus(Slot, -1);
    if (!Paused)
        StartVoice(Slot, Voice);
    return Channel;
}

int GraphMixer::GetChannelsPlaying()
{
    return m_Clock.GetChannelsPlaying();
}

void GraphMixer::SetChannelPaused(MixerChannel Channel, bool Paused)
{
    SGraphVoice* pVoice = FindVoice(Channel);
    m_Clock.SetChannelPaused(Channel, Paused);
    if (!pVoice)
        return;
    if (Paused && pVoice->m_Sounding)
    {
        m_pGraph->StopVoice(HandleSlot(Channel));
        pVoice->m_Sounding = false;
    }
    else if (!Paused && !pVoice->m_Sounding)
    {
        StartVoice(HandleSlot(Channel), *pVoice);
    }
}

bool GraphMixer::GetChannelPaused(MixerChannel Channel)
{
    return m_Clock.GetChannelPaused(Channel);
}

bool GraphMixer::IsChannelPlaying(MixerChannel Channel)
{
    return m_Clock.IsChannelPlaying(Channel);
}

void GraphMixer::StopChannel(MixerChannel Channel)
{
    m_Clock.StopChannel(Channel);
    StopEndedVoices();
}

void GraphMixer::SetChannelVolume(MixerChannel Channel, float Volume)
{
    if (FindVoice(Channel))
        m_pGraph->SetVoiceGain(HandleSlot(Channel), ClampMixerValue(Volume, 0.0f, 1.0f));
}

void GraphMixer::SetChannelPan(MixerChannel Channel, float Pan)
{
    SGraphVoice* pVoice = FindVoice(Channel);
    SGraphSound* pSound = pVoice ? FindSound(pVoice->m_Sound) : nullptr;
    if (pSound && pSound->m_NumChannels == 1)
        m_pGraph->SetVoicePan(HandleSlot(Channel), std::isnan(Pan) ? 0.0f : ClampMixerValue(Pan, -1.0f, 1.0f));
}

void GraphMixer::SetChannelGroup(MixerChannel Channel, MixerGroup Group)
{
    m_Clock.SetChannelGroup(Channel, Group);
    SGraphVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return;
    pVoice->m_Group = FindGroup(Group) ? Group : 0;
    m_pGraph->SetVoiceBus(HandleSlot(Channel), pVoice->m_Group ? HandleSlot(Group) : -1);
}

unsigned int GraphMixer::GetChannelPosition(MixerChannel Channel)
{
    return m_Clock.GetChannelPosition(Channel);
}

// ---- groups and reverbs: a group is a bus, its reverb the bus's impulse response ----

SGraphGroup* GraphMixer::FindGroup(MixerGroup Group)
{
    return FindRecord(m_Groups, Group);
}

SGraphDSP* GraphMixer::FindDSP(MixerDSP DSP)
{
    return FindRecord(m_DSPs, DSP);
}

void GraphMixer::ApplyBus(int Slot, SGraphGroup& Group)
{
    SGraphDSP* pDSP = FindDSP(Group.m_DSP);
    if (!pDSP)
    {
        m_pGraph->SetBusReverb(Slot, 1.0f, nullptr, nullptr, 0);
        return;
    }
    SReverbImpulse Impulse;
    MakeReverbImpulse(pDSP->m_Parameters, MixerClock::kSampleRate, Impulse);
    m_pGraph->SetBusReverb(Slot, Impulse.m_DryGain, Impulse.m_Left.m_Array, Impulse.m_Right.m_Array, int(Impulse.m_Left.Size()));
    pDSP->m_Changed = false;
}

MixerGroup GraphMixer::CreateChannelGroup(const char* pName)
{
    MixerGroup Group = m_Clock.CreateChannelGroup(pName);
    if (Group)
        ApplyBus(HandleSlot(Group), MakeRecord(m_Groups, Group));
    return Group;
}

void GraphMixer::ReleaseChannelGroup(MixerGroup Group)
{
    SGraphGroup* pGroup = FindGroup(Group);
    if (!pGroup)
        return;
    for (unsigned i = 0; i < m_Voices.Size(); ++i)
    {
        SGraphVoice* pVoice = FindVoice(m_Voices[i].m_Handle);
        if (pVoice && pVoice->m_Group == Group)
        {
            pVoice->m_Group = 0;
            m_pGraph->SetVoiceBus(int(i), -1);
        }
    }
    m_Clock.ReleaseChannelGroup(Group);
    SGraphDSP* pDSP = FindDSP(pGroup->m_DSP);
    if (pDSP)
        pDSP->m_Group = 0;
    *pGroup = SGraphGroup();
    m_pGraph->SetBusReverb(HandleSlot(Group), 1.0f, nullptr, nullptr, 0);
}

MixerDSP GraphMixer::CreateReverbDSP()
{
    MixerDSP DSP = m_Clock.CreateReverbDSP();
    if (DSP)
    {
        SGraphDSP& Record = MakeRecord(m_DSPs, DSP);
        for (int i = 0; i < ERP_Count; ++i)
            Record.m_Parameters[i] = kDefaultReverbParameters[i];
    }
    return DSP;
}

// A reverb is in one group at a time, and a group has one reverb.
void GraphMixer::AddGroupDSP(MixerGroup Group, MixerDSP DSP)
{
    m_Clock.AddGroupDSP(Group, DSP);
    SGraphGroup* pGroup = FindGroup(Group);
    SGraphDSP* pDSP = FindDSP(DSP);
    if (!pGroup || !pDSP)
        return;
    SGraphDSP* pPrevious = FindDSP(pGroup->m_DSP);
    if (pPrevious)
        pPrevious->m_Group = 0;
    SGraphGroup* pLeft = FindGroup(pDSP->m_Group);
    if (pLeft && pLeft != pGroup)
    {
        pLeft->m_DSP = 0;
        ApplyBus(HandleSlot(pLeft->m_Handle), *pLeft);
    }
    pGroup->m_DSP = DSP;
    pDSP->m_Group = Group;
    ApplyBus(HandleSlot(Group), *pGroup);
}

void GraphMixer::SetDSPParameter(MixerDSP DSP, int Index, float Value)
{
    m_Clock.SetDSPParameter(DSP, Index, Value);
    SGraphDSP* pDSP = FindDSP(DSP);
    if (!pDSP || Index < 0 || Index >= ERP_Count)
        return;
    pDSP->m_Parameters[Index] = Value;
    pDSP->m_Changed = true;
}

void GraphMixer::ReleaseDSP(MixerDSP DSP)
{
    m_Clock.ReleaseDSP(DSP);
    SGraphDSP* pDSP = FindDSP(DSP);
    if (!pDSP)
        return;
    SGraphGroup* pGroup = FindGroup(pDSP->m_Group);
    *pDSP = SGraphDSP();
    if (pGroup)
    {
        pGroup->m_DSP = 0;
        ApplyBus(HandleSlot(pGroup->m_Handle), *pGroup);
    }
}
