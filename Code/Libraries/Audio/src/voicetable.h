// voicetable -- the bookkeeping every mixer keeps over its pools of voices, groups and reverbs.
//
// A voice record holds m_Sound (null while free), m_Paused, m_Ended (found finished by the last
// Update), m_Group, m_StartOrder and m_Index (its slot in the pool); a sound that streams holds
// m_StreamVoice, its one voice; a group holds m_DSP and a reverb m_Group, each naming the other.
// What the platform holds for a voice (a source, its queued buffers) the mixer lets go of in the
// Free function it hands over, which ends in ReleaseVoiceSlot.
#pragma once

#include "handlepool.h"
#include "mixer.h"

// the voice a channel names; null, and freed, once ended
template <typename TVoice, typename TFree>
TVoice* FindPlayingVoice(HandlePool<TVoice>& Voices, MixerChannel Channel, TFree Free);
// a free voice, else the one started longest ago, freed
template <typename TVoice, typename TFree>
TVoice& TakeOldestVoice(HandlePool<TVoice>& Voices, TFree Free);
// busy voices, the ended ones freed first
template <typename TVoice, typename TFree>
int CountPlayingVoices(HandlePool<TVoice>& Voices, TFree Free);
// empties the record and frees its slot; its handle goes stale
template <typename TVoice>
void ReleaseVoiceSlot(HandlePool<TVoice>& Voices, TVoice& Voice);
// Apply on every voice the group holds
template <typename TVoice, typename TApply>
void ForVoicesInGroup(HandlePool<TVoice>& Voices, MixerGroup Group, TApply Apply);
// the group's reverb; answers the group the reverb left
template <typename TGroup, typename TDSP>
MixerGroup LinkGroupDSP(HandlePool<TGroup>& Groups, HandlePool<TDSP>& DSPs,
                        MixerGroup Group, MixerDSP DSP);
// takes the reverb out of its group; answers that group
template <typename TGroup, typename TDSP>
MixerGroup UnlinkDSP(HandlePool<TGroup>& Groups, TDSP& DSP);

template <typename TVoice, typename TFree>
TVoice* FindPlayingVoice(HandlePool<TVoice>& Voices, MixerChannel Channel, TFree Free)
{
    TVoice* pVoice = Voices.Find(Channel);
    if (pVoice && pVoice->m_Ended)
    {
        Free(*pVoice);
        return nullptr;
    }
    return pVoice;
}

template <typename TVoice, typename TFree>
TVoice& TakeOldestVoice(HandlePool<TVoice>& Voices, TFree Free)
{
    TVoice* pOldest = &Voices.At(0);
    for (int i = 0; i < Voices.GetNumSlots(); ++i)
    {
        TVoice& Voice = Voices.At(i);
        if (Voice.m_Sound && Voice.m_Ended)
            Free(Voice);
        if (!Voice.m_Sound)
            return Voice;
        if (Voice.m_StartOrder < pOldest->m_StartOrder)
            pOldest = &Voice;
    }
    Free(*pOldest);
    return *pOldest;
}

template <typename TVoice, typename TFree>
int CountPlayingVoices(HandlePool<TVoice>& Voices, TFree Free)
{
    int Count = 0;
    for (int i = 0; i < Voices.GetNumSlots(); ++i)
    {
        TVoice& Voice = Voices.At(i);
        if (Voice.m_Sound && Voice.m_Ended)
            Free(Voice);
        if (Voice.m_Sound)
            ++Count;
    }
    return Count;
}

// A stream plays on one voice at a time: the sound forgets a voice that no longer plays it.
template <typename TVoice>
void ReleaseVoiceSlot(HandlePool<TVoice>& Voices, TVoice& Voice)
{
    if (Voice.m_Sound && Voice.m_Sound->m_StreamVoice == &Voice)
        Voice.m_Sound->m_StreamVoice = nullptr;
    Voice.m_Sound = nullptr;
    Voice.m_Paused = false;
    Voice.m_Ended = false;
    Voices.FreeAt(Voice.m_Index);
}

template <typename TVoice, typename TApply>
void ForVoicesInGroup(HandlePool<TVoice>& Voices, MixerGroup Group, TApply Apply)
{
    for (int i = 0; i < Voices.GetNumSlots(); ++i)
        if (Voices.At(i).m_Sound && Voices.At(i).m_Group == Group)
            Apply(Voices.At(i));
}

// Both must name live records. The group's previous reverb, and the reverb's previous group, are
// let go first; the group the reverb left (0 when none, or when it stays in the same group) keeps
// voices that the mixer must route again.
template <typename TGroup, typename TDSP>
MixerGroup LinkGroupDSP(HandlePool<TGroup>& Groups, HandlePool<TDSP>& DSPs, MixerGroup Group, MixerDSP DSP)
{
    TGroup* pGroup = Groups.Find(Group);
    TDSP* pDSP = DSPs.Find(DSP);
    TDSP* pPrevious = DSPs.Find(pGroup->m_DSP);
    if (pPrevious)
        pPrevious->m_Group = 0;
    MixerGroup Left = pDSP->m_Group;
    TGroup* pLeft = Groups.Find(Left);
    if (pLeft && pLeft != pGroup)
        pLeft->m_DSP = 0;
    else
        Left = 0;
    pGroup->m_DSP = DSP;
    pDSP->m_Group = Group;
    return Left;
}

template <typename TGroup, typename TDSP>
MixerGroup UnlinkDSP(HandlePool<TGroup>& Groups, TDSP& DSP)
{
    MixerGroup Left = DSP.m_Group;
    TGroup* pLeft = Groups.Find(Left);
    DSP.m_Group = 0;
    if (!pLeft)
        return 0;
    pLeft->m_DSP = 0;
    return Left;
}
