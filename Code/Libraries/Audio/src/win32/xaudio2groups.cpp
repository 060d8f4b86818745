// xaudio2groups -- the XAudio2 mixer's output: pan, channel groups, and the reverb a group's submix runs.
//
// A group is a stereo submix voice, made with the group's first reverb and running XAudio2's reverb
// effect; a voice in a group with a reverb sends to the submix and, at the dry level, straight on.
#include "xaudio2mixer_local.h"

#include "xaudio2reverb.h"

#include <cmath>

// ---- output: pan, group and reverb ----

// Sends the voice to the mastering voice and, in a group running a reverb, to the group's submix
// too; the direct send then carries the dry level. Pan is constant power: a mono voice's two gains
// keep their squares summing to one.
void XAudio2Mixer::ApplyOutput(SXA2Voice& Voice)
{
    if (!Voice.m_pSource || !Voice.m_Sound)
        return;
    SXA2Group* pGroup = m_Groups.Find(Voice.m_Group);
    SXA2DSP* pDSP = pGroup ? m_DSPs.Find(pGroup->m_DSP) : nullptr;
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
        Voice.m_pSource->SetOutputMatrix(pGroup->m_pSubmix, Inputs, kOutputChannels, Matrix);
    float Dry = Wet ? pDSP->m_DryGain : 1.0f;
    for (int i = 0; i < 4; ++i)
        Matrix[i] *= Dry;
    Voice.m_pSource->SetOutputMatrix(m_pMaster, Inputs, kOutputChannels, Matrix);
}

void XAudio2Mixer::ApplyOutputToGroup(MixerGroup Group)
{
    ForVoicesInGroup(m_Voices, Group, [this](SXA2Voice& Voice) { ApplyOutput(Voice); });
}

bool XAudio2Mixer::IsChannelInReverb(MixerChannel Channel)
{
    SXA2Voice* pVoice = FindVoice(Channel);
    SXA2Group* pGroup = pVoice ? m_Groups.Find(pVoice->m_Group) : nullptr;
    return pGroup && m_DSPs.Find(pGroup->m_DSP) != nullptr;
}

void XAudio2Mixer::ApplyGroup(SXA2Voice& Voice)
{
    ApplyOutput(Voice);
}

void XAudio2Mixer::ReleaseChannelGroup(MixerGroup Group)
{
    SXA2Group* pGroup = m_Groups.Find(Group);
    if (!pGroup)
        return;
    SXA2DSP* pDSP = m_DSPs.Find(pGroup->m_DSP);
    if (pDSP)
        pDSP->m_Group = 0;
    pGroup->m_DSP = 0;
    // Its voices send straight to the mastering voice before the submix goes.
    ForVoicesInGroup(m_Voices, Group, [this](SXA2Voice& Voice) {
        Voice.m_Group = 0;
        ApplyOutput(Voice);
    });
    if (pGroup->m_pSubmix)
        pGroup->m_pSubmix->DestroyVoice();
    pGroup->m_pSubmix = nullptr;
    m_Groups.Free(Group);
}

void XAudio2Mixer::MakeDSP(SXA2DSP& DSP)
{
    DSP.m_DryGain = 1.0f;
}

// Converts the parameters, hands them to the group's effect, and sets its voices' dry level.
void XAudio2Mixer::ApplyDSP(SXA2DSP& DSP)
{
    SXAudio2Reverb Reverb;
    ConvertReverbToXAudio2(DSP.m_Parameters, Reverb);
    DSP.m_DryGain = Reverb.m_DryGain;
    SXA2Group* pGroup = m_Groups.Find(DSP.m_Group);
    if (!pGroup)
        return;
    if (pGroup->m_pSubmix)
        pGroup->m_pSubmix->SetEffectParameters(0, &Reverb.m_Effect, sizeof(Reverb.m_Effect));
    ApplyOutputToGroup(DSP.m_Group);
}

void XAudio2Mixer::AddGroupDSP(MixerGroup Group, MixerDSP DSP)
{
    SXA2Group* pGroup = m_Groups.Find(Group);
    SXA2DSP* pDSP = m_DSPs.Find(DSP);
    if (!pGroup || !pDSP)
        return;
    MixerGroup Left = LinkGroupDSP(m_Groups, m_DSPs, Group, DSP);
    if (Left)
        ApplyOutputToGroup(Left);
    // The group's submix and its reverb are made once, with the group's first reverb; the unit's
    // parameters are what changes from one DSP to the next.
    if (m_pEngine && !pGroup->m_pSubmix)
    {
        IUnknown* pEffect = nullptr;
        if (SUCCEEDED(CreateAudioReverb(&pEffect)))
        {
            XAUDIO2_EFFECT_DESCRIPTOR Descriptor = { pEffect, TRUE, kOutputChannels };
            XAUDIO2_EFFECT_CHAIN Chain = { 1, &Descriptor };
            if (FAILED(m_pEngine->CreateSubmixVoice(&pGroup->m_pSubmix, kOutputChannels, kSampleRate, 0, 0, nullptr, &Chain)))
                pGroup->m_pSubmix = nullptr;
            // The voice holds its own reference to the effect.
            pEffect->Release();
        }
    }
    ApplyDSP(*pDSP);
}

void XAudio2Mixer::ReleaseDSP(MixerDSP DSP)
{
    SXA2DSP* pDSP = m_DSPs.Find(DSP);
    if (!pDSP)
        return;
    MixerGroup Left = UnlinkDSP(m_Groups, *pDSP);
    if (Left)
        ApplyOutputToGroup(Left);
    m_DSPs.Free(DSP);
}
