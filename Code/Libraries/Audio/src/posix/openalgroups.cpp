// openalgroups -- the OpenAL mixer's channel groups and the reverb a group runs its voices through.
//
// A group is an auxiliary effect slot; a reverb is an EAX reverb effect with a low-pass filter for
// the dry level. A voice in a group whose slot holds a reverb sends to the slot and takes the
// filter on its direct path. The slot is made when the first voice joins the group: a slot holding
// a reverb costs its memory and is run on every mix whether anything is sent to it or not.
#include "openalmixer_local.h"

#include <cmath>

static float MillibelsToGain(float Millibels)
{
    return powf(10.0f, Millibels / 2000.0f);
}

void ConvertReverbParameters(const float* pParameters, SEFXReverb& Reverb)
{
    Reverb.m_DryGain = ClampMixerValue(MillibelsToGain(pParameters[ERP_DryLevel]), 0.0f, 1.0f);
    Reverb.m_Gain = ClampMixerValue(MillibelsToGain(pParameters[ERP_Room]), 0.0f, 1.0f);
    Reverb.m_GainHF = ClampMixerValue(MillibelsToGain(pParameters[ERP_RoomHF]), 0.0f, 1.0f);
    Reverb.m_RoomRolloffFactor = ClampMixerValue(pParameters[ERP_RoomRolloff], 0.0f, 10.0f);
    Reverb.m_DecayTime = ClampMixerValue(pParameters[ERP_DecayTime], 0.1f, 20.0f);
    Reverb.m_DecayHFRatio = ClampMixerValue(pParameters[ERP_DecayHFRatio], 0.1f, 2.0f);
    Reverb.m_ReflectionsGain = ClampMixerValue(MillibelsToGain(pParameters[ERP_ReflectionsLevel]), 0.0f, 3.16f);
    Reverb.m_ReflectionsDelay = ClampMixerValue(pParameters[ERP_ReflectionsDelay], 0.0f, 0.3f);
    Reverb.m_LateReverbGain = ClampMixerValue(MillibelsToGain(pParameters[ERP_ReverbLevel]), 0.0f, 10.0f);
    Reverb.m_LateReverbDelay = ClampMixerValue(pParameters[ERP_ReverbDelay], 0.0f, 0.1f);
    Reverb.m_Diffusion = ClampMixerValue(pParameters[ERP_Diffusion] / 100.0f, 0.0f, 1.0f);
    Reverb.m_Density = ClampMixerValue(pParameters[ERP_Density] / 100.0f, 0.0f, 1.0f);
    Reverb.m_HFReference = ClampMixerValue(pParameters[ERP_HFReference], 1000.0f, 20000.0f);
}

// Sends the voice to its group's effect slot and sets the dry level, or clears both.
void OpenALMixer::ApplyRouting(SALVoice& Voice)
{
    if (!m_HasEffects)
        return;
    SALGroup* pGroup = m_Groups.Find(Voice.m_Group);
    SALDSP* pDSP = pGroup ? m_DSPs.Find(pGroup->m_DSP) : nullptr;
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
    ForVoicesInGroup(m_Voices, Group, [this](SALVoice& Voice) { ApplyRouting(Voice); });
}

// Empties the slot of a group its reverb has left, and sends its voices straight on.
void OpenALMixer::ClearGroupEffect(MixerGroup Group)
{
    SALGroup* pGroup = m_Groups.Find(Group);
    if (pGroup->m_Slot)
        alAuxiliaryEffectSloti(pGroup->m_Slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    ApplyRoutingToGroup(Group);
}

// A group's slot is made when its first voice joins.
void OpenALMixer::ApplyGroup(SALVoice& Voice)
{
    SALGroup* pGroup = m_Groups.Find(Voice.m_Group);
    if (pGroup && !pGroup->m_Slot && m_HasEffects)
        MakeGroupSlot(*pGroup);
    ApplyRouting(Voice);
}

// The group's slot, holding its reverb when it has one; without a slot the group stays silent.
void OpenALMixer::MakeGroupSlot(SALGroup& Group)
{
    alGetError();
    alGenAuxiliaryEffectSlots(1, &Group.m_Slot);
    if (alGetError() != AL_NO_ERROR)
    {
        Group.m_Slot = 0;
        return;
    }
    SALDSP* pDSP = m_DSPs.Find(Group.m_DSP);
    if (pDSP)
        alAuxiliaryEffectSloti(Group.m_Slot, AL_EFFECTSLOT_EFFECT, ALint(pDSP->m_Effect));
}

void OpenALMixer::MakeGroup(SALGroup& Group)
{
    Group.m_Slot = 0;
}

void OpenALMixer::ReleaseChannelGroup(MixerGroup Group)
{
    SALGroup* pGroup = m_Groups.Find(Group);
    if (!pGroup || !UseOutput())
        return;
    // A slot that sources still send to cannot be deleted.
    ForVoicesInGroup(m_Voices, Group, [this](SALVoice& Voice) {
        Voice.m_Group = 0;
        ApplyRouting(Voice);
    });
    SALDSP* pDSP = m_DSPs.Find(pGroup->m_DSP);
    if (pDSP)
        pDSP->m_Group = 0;
    if (pGroup->m_Slot)
    {
        alAuxiliaryEffectSloti(pGroup->m_Slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        alDeleteAuxiliaryEffectSlots(1, &pGroup->m_Slot);
    }
    m_Groups.Free(Group);
}

void OpenALMixer::MakeDSP(SALDSP& DSP)
{
    DSP.m_Effect = 0;
    DSP.m_DryFilter = 0;
    if (!m_HasEffects)
        return;
    alGenEffects(1, &DSP.m_Effect);
    alEffecti(DSP.m_Effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    alGenFilters(1, &DSP.m_DryFilter);
    alFilteri(DSP.m_DryFilter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    ApplyDSP(DSP);
}

// Loads the parameters into the effect and the dry filter, then hands both on again: a slot
// copies its effect, and a source its filter, only when they are attached.
void OpenALMixer::ApplyDSP(SALDSP& DSP)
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
    SALGroup* pGroup = m_Groups.Find(DSP.m_Group);
    if (pGroup && pGroup->m_Slot)
    {
        alAuxiliaryEffectSloti(pGroup->m_Slot, AL_EFFECTSLOT_EFFECT, ALint(DSP.m_Effect));
        ApplyRoutingToGroup(DSP.m_Group);
    }
}

void OpenALMixer::AddGroupDSP(MixerGroup Group, MixerDSP DSP)
{
    SALGroup* pGroup = m_Groups.Find(Group);
    SALDSP* pDSP = m_DSPs.Find(DSP);
    if (!pGroup || !pDSP || !UseOutput())
        return;
    MixerGroup Left = LinkGroupDSP(m_Groups, m_DSPs, Group, DSP);
    if (Left)
        ClearGroupEffect(Left);
    ApplyDSP(*pDSP);
}

void OpenALMixer::ReleaseDSP(MixerDSP DSP)
{
    SALDSP* pDSP = m_DSPs.Find(DSP);
    if (!pDSP || !UseOutput())
        return;
    MixerGroup Left = UnlinkDSP(m_Groups, *pDSP);
    if (Left)
        ClearGroupEffect(Left);
    if (m_HasEffects)
    {
        alDeleteFilters(1, &pDSP->m_DryFilter);
        alDeleteEffects(1, &pDSP->m_Effect);
    }
    m_DSPs.Free(DSP);
}
