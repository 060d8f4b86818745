// xaudio2mixer -- the mixer over XAudio2 2.8, with sound files decoded by the system's RIFF
// functions (see wavefile.h).
//
// Voices are a fixed pool of source voices made at Init in the game's sound format; a voice meets a
// sound of another format by being made again in that one. Volume is the source voice's own;
// pan is its output matrix (1 x 2 for mono: constant power across the two speakers). A group with a
// reverb is a stereo submix voice running the reverb effect: its channels send to it and, at the
// dry level, straight to the mastering voice. A sample sound is one buffer played whole (or looped
// by XAudio2); a stream keeps four buffers of 4096 frames queued, refilled by Update on the
// caller's thread. Positions come from the voice's SamplesPlayed.
//
// Channel states advance in Update: between two updates every query sees the same state.
//
// Without a sound device (none found by the system's device enumerator, or XAudio2 failing to open
// it), for a silent run, and for a WAV capture (which Windows does not offer), the mixer runs
// silent: no XAudio2 at all, and each channel advances by the elapsed time Update is given, ending
// at its length, so sounds play and end in time as they would be heard.
#pragma once

#include "iaudiosystem.h"
#include "mixer.h"

struct IXAudio2;
struct IXAudio2MasteringVoice;

class XAudio2Mixer : public IMixer
{
public:
    static const int s_SampleRate = 44100;   // the mastering voice's rate

    explicit XAudio2Mixer(EAudioOutput Output);   // EAO_Device plays on the default device; anything else runs silent
    virtual ~XAudio2Mixer();

    virtual bool Init(int MaxChannels);
    virtual void Update(float ElapsedSeconds);

    virtual MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping);
    virtual MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping);
    virtual void ReleaseSound(MixerSound Sound);
    virtual unsigned int GetSoundLength(MixerSound Sound);

    virtual MixerChannel PlaySound(MixerSound Sound, bool Paused);
    virtual int GetChannelsPlaying();

    virtual void SetChannelPaused(MixerChannel Channel, bool Paused);
    virtual bool GetChannelPaused(MixerChannel Channel);
    virtual bool IsChannelPlaying(MixerChannel Channel);
    virtual void StopChannel(MixerChannel Channel);
    virtual void SetChannelVolume(MixerChannel Channel, float Volume);
    virtual void SetChannelPan(MixerChannel Channel, float Pan);
    virtual void SetChannelGroup(MixerChannel Channel, MixerGroup Group);
    virtual unsigned int GetChannelPosition(MixerChannel Channel);

    virtual MixerGroup CreateChannelGroup(const char* pName);
    virtual void ReleaseChannelGroup(MixerGroup Group);
    virtual MixerDSP CreateReverbDSP();
    virtual void AddGroupDSP(MixerGroup Group, MixerDSP DSP);
    virtual void SetDSPParameter(MixerDSP DSP, int Index, float Value);
    virtual void ReleaseDSP(MixerDSP DSP);

    bool IsSilent() const;                                         // true when nothing reaches a device
    int GetNumVoices() const;                                      // voices made by Init
    bool IsChannelInReverb(MixerChannel Channel);                  // true while the channel sends to a reverb effect

    struct SVoice;
    struct SSound;
    struct SGroup;
    struct SDSP;

private:
    XAudio2Mixer(const XAudio2Mixer&);
    XAudio2Mixer& operator=(const XAudio2Mixer&);

    bool OpenDevice();
    void CloseDevice();
    SSound* FindSound(MixerSound Sound);
    SVoice* FindVoice(MixerChannel Channel);
    SGroup* FindGroup(MixerGroup Group);
    SDSP* FindDSP(MixerDSP DSP);
    bool MakeSourceVoice(SVoice& Voice, const SSound& Sound);
    void DestroySourceVoice(SVoice& Voice);
    bool QueryEnded(SVoice& Voice);
    unsigned long long FramesPlayed(SVoice& Voice);
    void FreeVoice(SVoice& Voice);
    SVoice& TakeVoice();
    void ApplyOutput(SVoice& Voice);
    void ApplyOutputToGroup(MixerGroup Group);
    void ApplyDSP(SDSP& DSP);
    MixerSound AddSound(SSound* pSound);
    void StartStream(SVoice& Voice, SSound& Sound);
    void RefillStream(SVoice& Voice, SSound& Sound);

    EAudioOutput m_Output;
    bool m_ComStarted;                    // CoInitializeEx succeeded and is owed its CoUninitialize
    IXAudio2* m_pEngine;                  // null when silent
    IXAudio2MasteringVoice* m_pMaster;
    SVoice* m_Voices;
    int m_NumVoices;
    unsigned long long m_PlayCount;       // orders voices by start, for stealing the oldest
    SSound** m_Sounds;                    // slots; a null slot is free
    int m_NumSoundSlots;
    SGroup* m_Groups;
    int m_NumGroups;
    SDSP* m_DSPs;
    int m_NumDSPs;
};
