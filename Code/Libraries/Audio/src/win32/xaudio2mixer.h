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

#include "handlepool.h"
#include "iaudiosystem.h"
#include "mixer.h"

struct IXAudio2;
struct IXAudio2MasteringVoice;

class XAudio2Mixer : public IMixer
{
public:
    static const int kSampleRate = 44100;   // the mastering voice's rate

    struct SVoice;   // a source voice and what it plays (xaudio2mixer_local.h)
    struct SSound;   // a decoded sample or an open stream
    struct SGroup;   // a group of voices and its submix
    struct SDSP;     // a reverb's parameters

    explicit XAudio2Mixer(EAudioOutput Output);                                 // EAO_Device plays on the default device; anything else runs silent
    ~XAudio2Mixer() override;                                                   // frees every sound, then the voices and the engine

    // xaudio2mixer.cpp: the device and the frame
    bool Init(int MaxChannels) override;                                        // the device, unless silent; one source voice per voice
    void Update(float ElapsedSeconds) override;                                 // silent: clocks advance; refills streams, notes ended voices

    // xaudio2voices.cpp: sounds, and the voices that play them
    MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes,
                                 bool Looping) override;                        // decoded whole into one buffer
    MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset,
                                 unsigned int Length, bool Looping) override;   // the file kept open, read as it plays on one voice
    void ReleaseSound(MixerSound Sound) override;                               // frees its voices, and destroys those that held its bytes
    unsigned int GetSoundLength(MixerSound Sound) override;                     // frames over the sample rate
    MixerChannel PlaySound(MixerSound Sound, bool Paused) override;             // a free voice, or the oldest one taken over
    int GetChannelsPlaying() override;                                          // voices not found ended by the last Update
    void SetChannelPaused(MixerChannel Channel, bool Paused) override;          // stops or starts the source voice
    bool GetChannelPaused(MixerChannel Channel) override;                       // as last set
    bool IsChannelPlaying(MixerChannel Channel) override;                       // not found ended by the last Update
    void StopChannel(MixerChannel Channel) override;                            // flushes and frees the voice
    void SetChannelVolume(MixerChannel Channel, float Volume) override;         // the source voice's own volume
    void SetChannelPan(MixerChannel Channel, float Pan) override;               // the output matrix, constant power
    unsigned int GetChannelPosition(MixerChannel Channel) override;             // SamplesPlayed since the start, or the silent clock

    // xaudio2groups.cpp: the effect group and its reverb
    void SetChannelGroup(MixerChannel Channel, MixerGroup Group) override;      // sends to the group's submix, or straight on
    MixerGroup CreateChannelGroup(const char* pName) override;                  // a group; its submix waits for its first reverb
    void ReleaseChannelGroup(MixerGroup Group) override;                        // its voices sent straight on, its submix destroyed
    MixerDSP CreateReverbDSP() override;                                        // default parameters, applied once in a group
    void AddGroupDSP(MixerGroup Group, MixerDSP DSP) override;                  // the group's submix made with the reverb effect
    void SetDSPParameter(MixerDSP DSP, int Index, float Value) override;        // converted, and handed on at once
    void ReleaseDSP(MixerDSP DSP) override;                                     // its group's voices sent straight on
    bool HasOutputFailed() override { return false; }                           // never: it writes no WAV file

    bool IsSilent() const;                                                      // true when nothing reaches a device
    int GetNumVoices() const;                                                   // voices made by Init
    bool IsChannelInReverb(MixerChannel Channel);                               // true while the channel sends to a reverb effect

private:
    XAudio2Mixer(const XAudio2Mixer&);
    XAudio2Mixer& operator=(const XAudio2Mixer&);

    // xaudio2mixer.cpp: the device
    bool OpenDevice();                                                          // COM, the engine and the mastering voice
    void CloseDevice();                                                         // voices and submixes, then the engine

    // xaudio2voices.cpp: voices, sounds and streams
    SVoice* FindVoice(MixerChannel Channel);                                    // the live voice a channel names; frees it when ended
    SVoice& TakeVoice();                                                        // a free voice, or the one that started longest ago, freed
    bool MakeSourceVoice(SVoice& Voice, const SSound& Sound);                   // made again when the sound's format differs
    void DestroySourceVoice(SVoice& Voice);                                     // XAudio2 holds none of its buffers after
    bool QueryEnded(SVoice& Voice);                                             // ended as XAudio2, or the silent clock, says now
    unsigned long long FramesPlayed(SVoice& Voice);                             // since the sound started on the voice
    void FreeVoice(SVoice& Voice);                                              // stops and flushes the voice; its handle goes stale
    void StartStream(SVoice& Voice, SSound& Sound);                             // queues a stream's first buffers from its start
    void RefillStream(SVoice& Voice, SSound& Sound);                            // queues again the buffers played since

    // xaudio2groups.cpp: the effect group and its reverb
    void ApplyOutput(SVoice& Voice);                                            // sends and output matrices for its pan and group
    void ApplyOutputToGroup(MixerGroup Group);                                  // every voice of the group
    void ApplyDSP(SDSP& DSP);                                                   // the parameters into the group's effect and dry level

    EAudioOutput m_Output;
    bool m_ComStarted;                    // CoInitializeEx succeeded and is owed its CoUninitialize
    bool m_Initialised;                   // Init has run
    IXAudio2* m_pEngine;                  // null when silent
    IXAudio2MasteringVoice* m_pMaster;
    HandlePool<SVoice> m_Voices;          // one per voice made by Init
    unsigned long long m_PlayCount;       // orders voices by start, for stealing the oldest
    HandlePool<SSound> m_Sounds;
    HandlePool<SGroup> m_Groups;
    HandlePool<SDSP> m_DSPs;
};
