// graphmixer -- the silent mixer's time, played on an audio graph.
#include "graphmixer.h"

#include "reverbimpulse.h"
#include "voicetable.h"
#include "wavereader.h"

#include <cstring>

GraphMixer::GraphMixer(IAudioGraph* pGraph) : m_pGraph(pGraph) {}

GraphMixer::~GraphMixer() { delete m_pGraph; }

bool GraphMixer::OpenOutput(int MaxChannels)
{
    // A graph that will not open ends this before the clock's output is opened or a slot is added,
    // so the caller gets false with both arrays still empty.
    if (!m_pGraph->Open())
        return false;
    // One flag per voice slot and one bus per group slot. Both arrays are indexed without a bounds
    // check later, so they must cover each slot the clock can hand out.
    for (int i = 0; i < MaxChannels; ++i)
        m_Sounding.PushBack(false);
    for (int i = 0; i < kMaxGroups; ++i)
        m_Buses.PushBack(SGraphBus());
    return SilentMixer::OpenOutput(MaxChannels);
}

void GraphMixer::Update(float ElapsedSeconds)
{
    // The clock moves first, so voices that end in this step fall silent in the same call. An
    // ended voice met again on later updates costs only a flag test in SilenceOnGraph.
    SilentMixer::Update(ElapsedSeconds);
    for (int i = 0; i < m_Voices.GetNumSlots(); ++i)
        if (m_Voices.At(i).m_Ended)
            SilenceOnGraph(m_Voices.At(i));
    UpdateBuses();
}

// ---- sounds ----

SGraphSound* GraphMixer::FindGraphSound(const SSilentSound* pSound)
{
    // Unused records hold a null m_pSound, so without the pSound test a null search would match a
    // free record.
    for (unsigned i = 0; i < m_GraphSounds.Size(); ++i)
        if (pSound && m_GraphSounds[i].m_pSound == pSound)
            return &m_GraphSounds[i];
    return nullptr;
}

// What the reader cannot place in time is not handed to the graph: it plays unheard.
MixerSound GraphMixer::AddSound(MixerSound Sound, const void* pImage, unsigned int NumBytes)
{
    SWaveLayout Layout;
    if (!Sound || !ReadWaveLayout(pImage, NumBytes, Layout, nullptr))
        return Sound;
    // Records emptied by ReleaseSound are reused before the array grows.
    SGraphSound* pRecord = nullptr;
    for (unsigned i = 0; i < m_GraphSounds.Size() && !pRecord; ++i)
        if (!m_GraphSounds[i].m_pSound)
            pRecord = &m_GraphSounds[i];
    if (!pRecord)
    {
        m_GraphSounds.PushBack(SGraphSound());
        pRecord = &m_GraphSounds[m_GraphSounds.Size() - 1];
    }
    // The key is the address of the clock's record, the same pointer a voice carries in m_Sound,
    // so that record must not move while the sound lives.
    pRecord->m_pSound = m_Sounds.Find(Sound);
    pRecord->m_Buffer = m_pGraph->CreateBuffer(pImage, NumBytes);
    pRecord->m_IsMono = Layout.m_NumChannels == 1;
    return Sound;
}

MixerSound GraphMixer::CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping)
{
    return AddSound(SilentMixer::CreateSampleSound(pData, NumBytes, Looping), pData, NumBytes);
}

MixerSound GraphMixer::CreateStreamSound(const char* pPath, unsigned int FileOffset,
                                         unsigned int Length, bool Looping)
{
    MixerSound Sound = SilentMixer::CreateStreamSound(pPath, FileOffset, Length, Looping);
    if (!Sound)
        return 0;
    unsigned int NumBytes = 0;
    unsigned char* pBytes = ReadFileWindow(pPath, FileOffset, Length, NumBytes);
    AddSound(Sound, pBytes, NumBytes);
    // The bytes go as soon as AddSound returns, so CreateBuffer must not rely on pImage after its
    // own return.
    delete[] pBytes;
    return Sound;
}

void GraphMixer::ReleaseSound(MixerSound Sound)
{
    // Looked up first, because the handle may no longer resolve after the base call. The buffer
    // goes last, once the voices playing it have been stopped.
    SGraphSound* pRecord = FindGraphSound(m_Sounds.Find(Sound));
    SilentMixer::ReleaseSound(Sound);
    if (!pRecord)
        return;
    if (pRecord->m_Buffer)
        m_pGraph->ReleaseBuffer(pRecord->m_Buffer);
    *pRecord = SGraphSound();
}

// ---- voices ----

void GraphMixer::PlayOnGraph(SSilentVoice& Voice)
{
    SGraphSound* pRecord = FindGraphSound(Voice.m_Sound);
    const int Rate = SoundRate(*Voice.m_Sound);
    if (!pRecord || !pRecord->m_Buffer || Rate <= 0)
        return;
    // Frames become seconds at the sound's own rate: frame 22050 of a 44100 Hz sound starts at
    // 0.5. The rate test above also keeps this division from zero.
    double Offset = double(ChannelFrame(Voice)) / double(Rate);
    m_pGraph->StartVoice(Voice.m_Index, pRecord->m_Buffer, Voice.m_Sound->m_Looping, Offset);
    m_Sounding[unsigned(Voice.m_Index)] = true;
}

void GraphMixer::SilenceOnGraph(SSilentVoice& Voice)
{
    if (!m_Sounding[unsigned(Voice.m_Index)])
        return;
    m_pGraph->StopVoice(Voice.m_Index);
    m_Sounding[unsigned(Voice.m_Index)] = false;
}

// A voice taken over was freed, and so silenced, before its new sound starts here.
void GraphMixer::StartVoice(SSilentVoice& Voice, SSilentSound& Sound, long long StartFrame)
{
    SilentMixer::StartVoice(Voice, Sound, StartFrame);
    // The graph's voice belongs to the slot and would keep the gain, pan and bus of the sound
    // played there before.
    m_pGraph->SetVoiceGain(Voice.m_Index, 1.0f);
    m_pGraph->SetVoicePan(Voice.m_Index, 0.0f);
    m_pGraph->SetVoiceBus(Voice.m_Index, -1);
    if (!Voice.m_Paused)
        PlayOnGraph(Voice);
}

void GraphMixer::StopVoice(SSilentVoice& Voice)
{
    SilenceOnGraph(Voice);
    SilentMixer::StopVoice(Voice);
}

void GraphMixer::ApplyPaused(SSilentVoice& Voice)
{
    // Resuming a voice that already sounds does nothing; a second start would play it again over
    // itself.
    if (Voice.m_Paused)
        SilenceOnGraph(Voice);
    else if (!m_Sounding[unsigned(Voice.m_Index)])
        PlayOnGraph(Voice);
}

void GraphMixer::ApplyVolume(SSilentVoice& Voice, float Volume)
{
    m_pGraph->SetVoiceGain(Voice.m_Index, Volume);
}

void GraphMixer::ApplyPan(SSilentVoice& Voice, float Pan)
{
    SGraphSound* pRecord = FindGraphSound(Voice.m_Sound);
    if (pRecord && pRecord->m_IsMono)
        m_pGraph->SetVoicePan(Voice.m_Index, Pan);
}

void GraphMixer::ApplyGroup(SSilentVoice& Voice)
{
    // The bus number is the group's slot, the same index UpdateBuses uses; -1 bypasses the buses.
    m_pGraph->SetVoiceBus(Voice.m_Index, Voice.m_Group ? HandleSlot(Voice.m_Group) : -1);
}

// ---- groups and reverbs: a group is a bus, its reverb the bus's impulse response ----

void GraphMixer::ReleaseChannelGroup(MixerGroup Group)
{
    SSilentGroup* pGroup = m_Groups.Find(Group);
    if (!pGroup)
        return;
    ForVoicesInGroup(m_Voices, Group,
                     [this](SSilentVoice& Voice) { m_pGraph->SetVoiceBus(Voice.m_Index, -1); });
    // The reverb can outlive its group, so both ends of the link are cleared and neither names a
    // released partner.
    if (SSilentDSP* pDSP = m_DSPs.Find(pGroup->m_DSP))
        pDSP->m_Group = 0;
    pGroup->m_DSP = 0;
    SilentMixer::ReleaseChannelGroup(Group);
}

void GraphMixer::AddGroupDSP(MixerGroup Group, MixerDSP DSP)
{
    SilentMixer::AddGroupDSP(Group, DSP);
    if (m_Groups.Find(Group) && m_DSPs.Find(DSP))
        LinkGroupDSP(m_Groups, m_DSPs, Group, DSP);
}

void GraphMixer::ReleaseDSP(MixerDSP DSP)
{
    if (SSilentDSP* pDSP = m_DSPs.Find(DSP))
        UnlinkDSP(m_Groups, *pDSP);
    SilentMixer::ReleaseDSP(DSP);
}

// A bus whose group is gone, or whose reverb or its parameters have changed, is given its new
// response; reverb parameters set one by one make one response.
void GraphMixer::UpdateBuses()
{
    for (int i = 0; i < m_Groups.GetNumSlots(); ++i)
    {
        // A free slot, a group without a reverb and a handle that no longer resolves all come out
        // as null, and so as DSP 0.
        SSilentDSP* pDSP = m_Groups.IsLive(i) ? m_DSPs.Find(m_Groups.At(i).m_DSP) : nullptr;
        MixerDSP DSP = pDSP ? m_Groups.At(i).m_DSP : 0;
        SGraphBus& Bus = m_Buses[unsigned(i)];
        // Parameters count only while a reverb is present, so a plain bus that stays plain is
        // skipped. Rebuilding a response is the costly step, hence the comparison with what the
        // bus was last given.
        if (Bus.m_DSP == DSP &&
            (!pDSP || memcmp(Bus.m_Parameters, pDSP->m_Parameters, sizeof(Bus.m_Parameters)) == 0))
            continue;
        Bus.m_DSP = DSP;
        if (!pDSP)
        {
            // Dry gain 1 and no response leave the bus's signal as it is. The old parameters may
            // stay in the record, since any later reverb has a nonzero handle and forces a
            // rebuild.
            m_pGraph->SetBusReverb(i, 1.0f, nullptr, nullptr, 0);
            continue;
        }
        memcpy(Bus.m_Parameters, pDSP->m_Parameters, sizeof(Bus.m_Parameters));
        SReverbImpulse Impulse;
        MakeReverbImpulse(pDSP->m_Parameters, MixerClock::kSampleRate, Impulse);
        // One length serves both sides, so the right response must be at least as long as the
        // left. Impulse dies at the end of this pass, so its arrays are good only during the call.
        m_pGraph->SetBusReverb(i, Impulse.m_DryGain, Impulse.m_Left.m_Array,
                               Impulse.m_Right.m_Array, int(Impulse.m_Left.Size()));
    }
}
