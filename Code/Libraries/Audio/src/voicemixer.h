// voicemixer -- the rules every mixer keeps over its voices, written once; a back end adds only
// its device calls.
//
// A channel names a voice by its handle. Every call on a channel first finds the voice and acts
// only while it still plays: a voice found ended by the last Update is freed there and then, so
// its channel reads as stopped and its calls do nothing. PlaySound takes a free voice, else the
// one started longest ago. Volume is clamped to 0..1 and pan to -1..+1 (not a number: centre)
// before the back end sees them; a channel joins only a group that exists.
//
//   caller --> VoiceMixer (find the voice, check it is live, clamp) --> hook --> device
//
// TRecords names the back end's records as SVoice, SSound, SGroup and SDSP; they carry the fields
// these rules read (see voicetable.h): a voice m_Sound, m_Paused, m_Ended, m_Group, m_StartOrder
// and m_Index; a sound m_IsStream and m_StreamVoice; a group m_DSP; a reverb m_Group and
// m_Parameters[ERP_Count]. TInterface is the mixer interface the back end offers (IMixer, or one
// that adds to it).
#pragma once

#include "handlepool.h"
#include "mixer.h"
#include "mixervalues.h"
#include "voicetable.h"

#include <cmath>
#include <cstring>

template <typename TRecords, typename TInterface = IMixer>
class VoiceMixer : public TInterface
{
public:
    typedef typename TRecords::SVoice TVoice;
    typedef typename TRecords::SSound TSound;
    typedef typename TRecords::SGroup TGroup;
    typedef typename TRecords::SDSP   TDSP;

    static const int kMaxGroups = 4;
    static const int kMaxDSPs = 4;

    // the output, then the voices
    bool Init(int MaxChannels) override;
    unsigned int GetSoundLength(MixerSound Sound) override;                // in milliseconds
    // a free voice, or the oldest
    MixerChannel PlaySound(MixerSound Sound, bool Paused) override;
    // not found ended by Update
    int GetChannelsPlaying() override;
    // the device told of a change
    void SetChannelPaused(MixerChannel Channel, bool Paused) override;
    bool GetChannelPaused(MixerChannel Channel) override;                  // as last set
    // not found ended by Update
    bool IsChannelPlaying(MixerChannel Channel) override;
    void StopChannel(MixerChannel Channel) override;                       // frees the voice
    void SetChannelVolume(MixerChannel Channel, float Volume) override;    // clamped to 0..1
    void SetChannelPan(MixerChannel Channel, float Pan) override;          // clamped to -1..+1
    // a group that exists, or none
    void SetChannelGroup(MixerChannel Channel, MixerGroup Group) override;
    unsigned int GetChannelPosition(MixerChannel Channel) override;        // in milliseconds
    // a group without a reverb
    MixerGroup CreateChannelGroup(const char* pName) override;
    // default parameters, no group
    MixerDSP CreateReverbDSP() override;
    void SetDSPParameter(MixerDSP DSP, int Index, float Value) override;   // handed on at once

    int GetNumVoices() const { return m_Voices.GetNumSlots(); }            // voices made by Init

protected:
    VoiceMixer();

    // The rules' own steps, for the back end's other calls.
    // PlaySound from StartFrame
    MixerChannel StartChannel(MixerSound Sound, bool Paused,
                              long long StartFrame);
    // the live voice; null once ended
    TVoice* FindVoice(MixerChannel Channel);
    // the device lets go, then the slot
    void FreeVoice(TVoice& Voice);
    // a stream leaves its old voice
    void MoveStreamTo(TVoice& Voice);

    // The back end's device calls. UseOutput false makes a call do nothing; OpenOutput false fails
    // Init; MakeVoice false ends the pool; PrepareVoice false refuses the play.
    virtual bool UseOutput() { return true; }                              // the output is ready
    virtual bool OpenOutput(int MaxChannels) = 0;                          // opens the device
    virtual bool MakeVoice(TVoice& Voice) = 0;                             // what a new voice holds
    virtual bool PrepareVoice(TVoice&, const TSound&) { return true; }     // before a sound starts
    // record filled: start or hold
    virtual void StartVoice(TVoice& Voice, TSound& Sound,
                            long long StartFrame) = 0;
    // lets go of the voice's sound
    virtual void StopVoice(TVoice& Voice) = 0;
    virtual void ApplyPaused(TVoice& Voice) = 0;                           // m_Paused has changed
    virtual void ApplyVolume(TVoice& Voice, float Volume) = 0;             // 0 to 1
    virtual void ApplyPan(TVoice& Voice, float Pan) = 0;                   // -1 to +1
    virtual void ApplyGroup(TVoice& Voice) = 0;                            // m_Group has been set
    // where it is, round a loop
    virtual long long ChannelFrame(TVoice& Voice) = 0;
    // length in its own frames
    virtual long long SoundFrames(const TSound& Sound) = 0;
    virtual int SoundRate(const TSound& Sound) = 0;                        // frames per second
    virtual void MakeGroup(TGroup&) {}                                     // what a new group holds
    // what a new reverb holds
    virtual void MakeDSP(TDSP&) {}
    // m_Parameters have changed
    virtual void ApplyDSP(TDSP& DSP) = 0;

    bool m_Initialised;
    HandlePool<TVoice> m_Voices;
    unsigned long long m_PlayCount;       // orders voices by start, for taking over the oldest
    HandlePool<TSound> m_Sounds;
    HandlePool<TGroup> m_Groups;
    HandlePool<TDSP> m_DSPs;

private:
    VoiceMixer(const VoiceMixer&);
    VoiceMixer& operator=(const VoiceMixer&);
};

template <typename TRecords, typename TInterface>
VoiceMixer<TRecords, TInterface>::VoiceMixer()
    : m_Initialised(false)
    , m_Voices(HandlePool<TVoice>::kMaxSlots)
    , m_PlayCount(0)
    , m_Sounds(HandlePool<TSound>::kMaxSlots)
    , m_Groups(kMaxGroups)
    , m_DSPs(kMaxDSPs)
{
}

// A voice the device cannot make ends the pool there: Init still succeeds with those it has.
template <typename TRecords, typename TInterface>
bool VoiceMixer<TRecords, TInterface>::Init(int MaxChannels)
{
    if (m_Initialised)
        return false;
    if (MaxChannels < 0)
        MaxChannels = 0;
    if (MaxChannels > HandlePool<TVoice>::kMaxSlots)
        MaxChannels = HandlePool<TVoice>::kMaxSlots;
    if (!OpenOutput(MaxChannels))
        return false;
    m_Initialised = true;
    for (int i = 0; i < MaxChannels; ++i)
    {
        TVoice Voice = TVoice();
        if (!MakeVoice(Voice))
            break;
        int Index = m_Voices.Add();
        Voice.m_Index = Index;
        m_Voices.At(Index) = Voice;
    }
    return true;
}

template <typename TRecords, typename TInterface>
unsigned int VoiceMixer<TRecords, TInterface>::GetSoundLength(MixerSound Sound)
{
    TSound* pSound = m_Sounds.Find(Sound);
    if (!pSound || SoundRate(*pSound) <= 0 || SoundFrames(*pSound) <= 0)
        return 0;
    return unsigned((SoundFrames(*pSound) * 1000) / SoundRate(*pSound));
}

// ---- voices ----

template <typename TRecords, typename TInterface>
typename VoiceMixer<TRecords, TInterface>::TVoice*
VoiceMixer<TRecords, TInterface>::FindVoice(MixerChannel Channel)
{
    if (!UseOutput())
        return nullptr;
    return FindPlayingVoice(m_Voices, Channel, [this](TVoice& Voice) { FreeVoice(Voice); });
}

template <typename TRecords, typename TInterface>
void VoiceMixer<TRecords, TInterface>::FreeVoice(TVoice& Voice)
{
    StopVoice(Voice);
    Voice.m_Group = 0;
    ReleaseVoiceSlot(m_Voices, Voice);
}

// A stream plays on one voice at a time, so it starts again from its beginning on the new voice.
template <typename TRecords, typename TInterface>
void VoiceMixer<TRecords, TInterface>::MoveStreamTo(TVoice& Voice)
{
    if (Voice.m_Sound->m_StreamVoice)
        FreeVoice(*Voice.m_Sound->m_StreamVoice);
    Voice.m_Sound->m_StreamVoice = &Voice;
}

template <typename TRecords, typename TInterface>
MixerChannel VoiceMixer<TRecords, TInterface>::StartChannel(MixerSound Sound, bool Paused,
                                                           long long StartFrame)
{
    TSound* pSound = m_Sounds.Find(Sound);
    if (!pSound || m_Voices.GetNumSlots() == 0 || !UseOutput())
        return 0;
    TVoice& Voice = TakeOldestVoice(m_Voices, [this](TVoice& Old) { FreeVoice(Old); });
    if (!PrepareVoice(Voice, *pSound))
        return 0;
    Voice.m_Sound = pSound;
    Voice.m_Paused = Paused;
    Voice.m_StartOrder = ++m_PlayCount;
    StartVoice(Voice, *pSound, StartFrame);
    return m_Voices.Take(Voice.m_Index);
}

template <typename TRecords, typename TInterface>
MixerChannel VoiceMixer<TRecords, TInterface>::PlaySound(MixerSound Sound, bool Paused)
{
    return StartChannel(Sound, Paused, 0);
}

template <typename TRecords, typename TInterface>
int VoiceMixer<TRecords, TInterface>::GetChannelsPlaying()
{
    if (!UseOutput())
        return 0;
    return CountPlayingVoices(m_Voices, [this](TVoice& Voice) { FreeVoice(Voice); });
}

// ---- channels ----

template <typename TRecords, typename TInterface>
void VoiceMixer<TRecords, TInterface>::SetChannelPaused(MixerChannel Channel, bool Paused)
{
    TVoice* pVoice = FindVoice(Channel);
    if (!pVoice || pVoice->m_Paused == Paused)
        return;
    pVoice->m_Paused = Paused;
    ApplyPaused(*pVoice);
}

template <typename TRecords, typename TInterface>
bool VoiceMixer<TRecords, TInterface>::GetChannelPaused(MixerChannel Channel)
{
    TVoice* pVoice = FindVoice(Channel);
    return pVoice && pVoice->m_Paused;
}

template <typename TRecords, typename TInterface>
bool VoiceMixer<TRecords, TInterface>::IsChannelPlaying(MixerChannel Channel)
{
    return FindVoice(Channel) != nullptr;
}

template <typename TRecords, typename TInterface>
void VoiceMixer<TRecords, TInterface>::StopChannel(MixerChannel Channel)
{
    TVoice* pVoice = FindVoice(Channel);
    if (pVoice)
        FreeVoice(*pVoice);
}

template <typename TRecords, typename TInterface>
void VoiceMixer<TRecords, TInterface>::SetChannelVolume(MixerChannel Channel, float Volume)
{
    TVoice* pVoice = FindVoice(Channel);
    if (pVoice)
        ApplyVolume(*pVoice, ClampMixerValue(Volume, 0.0f, 1.0f));
}

template <typename TRecords, typename TInterface>
void VoiceMixer<TRecords, TInterface>::SetChannelPan(MixerChannel Channel, float Pan)
{
    TVoice* pVoice = FindVoice(Channel);
    if (pVoice)
        ApplyPan(*pVoice, std::isnan(Pan) ? 0.0f : ClampMixerValue(Pan, -1.0f, 1.0f));
}

template <typename TRecords, typename TInterface>
void VoiceMixer<TRecords, TInterface>::SetChannelGroup(MixerChannel Channel, MixerGroup Group)
{
    TVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return;
    pVoice->m_Group = m_Groups.Find(Group) ? Group : 0;
    ApplyGroup(*pVoice);
}

template <typename TRecords, typename TInterface>
unsigned int VoiceMixer<TRecords, TInterface>::GetChannelPosition(MixerChannel Channel)
{
    TVoice* pVoice = FindVoice(Channel);
    if (!pVoice)
        return 0;
    const int Rate = SoundRate(*pVoice->m_Sound);
    return Rate > 0 ? unsigned((ChannelFrame(*pVoice) * 1000) / Rate) : 0;
}

// ---- groups and reverbs ----

template <typename TRecords, typename TInterface>
MixerGroup VoiceMixer<TRecords, TInterface>::CreateChannelGroup(const char*)
{
    if (!UseOutput())
        return 0;
    MixerGroup Handle = m_Groups.Make();
    TGroup* pGroup = m_Groups.Find(Handle);
    if (!pGroup)
        return 0;
    pGroup->m_DSP = 0;
    MakeGroup(*pGroup);
    return Handle;
}

template <typename TRecords, typename TInterface>
MixerDSP VoiceMixer<TRecords, TInterface>::CreateReverbDSP()
{
    if (!UseOutput())
        return 0;
    MixerDSP Handle = m_DSPs.Make();
    TDSP* pDSP = m_DSPs.Find(Handle);
    if (!pDSP)
        return 0;
    pDSP->m_Group = 0;
    memcpy(pDSP->m_Parameters, kDefaultReverbParameters, sizeof(kDefaultReverbParameters));
    MakeDSP(*pDSP);
    return Handle;
}

template <typename TRecords, typename TInterface>
void VoiceMixer<TRecords, TInterface>::SetDSPParameter(MixerDSP DSP, int Index, float Value)
{
    TDSP* pDSP = m_DSPs.Find(DSP);
    if (!pDSP || Index < 0 || Index >= ERP_Count || !UseOutput())
        return;
    pDSP->m_Parameters[Index] = Value;
    ApplyDSP(*pDSP);
}
