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
#include "voicemixer.h"

struct IXAudio2;
struct IXAudio2MasteringVoice;

struct SXA2Voice;   // a source voice and what it plays (xaudio2mixer_local.h)
struct SXA2Sound;   // a decoded sample or an open stream
struct SXA2Group;   // a group of voices and its submix
struct SXA2DSP;     // a reverb's parameters

struct SXA2Records
{
    typedef SXA2Voice SVoice;
    typedef SXA2Sound SSound;
    typedef SXA2Group SGroup;
    typedef SXA2DSP   SDSP;
};

// The voice rules are compiled once, in xaudio2mixer.cpp, where the records are complete.
extern template class VoiceMixer<SXA2Records>;

class XAudio2Mixer : public VoiceMixer<SXA2Records>
{
public:
    static const int kSampleRate = 44100;   // the mastering voice's rate

    // EAO_Device plays on the default device; anything else runs silent
    explicit XAudio2Mixer(EAudioOutput Output);
    // frees every sound, then the voices and the engine
    ~XAudio2Mixer() override;

    // xaudio2mixer.cpp: the device and the frame
    // silent: clocks advance; refills streams, notes ended voices
    void Update(float ElapsedSeconds) override;

    // xaudio2voices.cpp: sounds, and the voices that play them
    // decoded whole into one buffer
    MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes,
                                 bool Looping) override;
    // the file kept open, read as it plays on one voice
    MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset,
                                 unsigned int Length, bool Looping) override;
    // frees its voices, and destroys those that held its bytes
    void ReleaseSound(MixerSound Sound) override;

    // xaudio2groups.cpp: the effect group and its reverb
    // its voices sent straight on, its submix destroyed
    void ReleaseChannelGroup(MixerGroup Group) override;
    // the group's submix made with the reverb effect
    void AddGroupDSP(MixerGroup Group, MixerDSP DSP) override;
    // its group's voices sent straight on
    void ReleaseDSP(MixerDSP DSP) override;
    // never: it writes no WAV file
    bool HasOutputFailed() override { return false; }

    // true when nothing reaches a device
    bool IsSilent() const;
    // true while the channel sends to a reverb effect
    bool IsChannelInReverb(MixerChannel Channel);

private:
    XAudio2Mixer(const XAudio2Mixer&);
    XAudio2Mixer& operator=(const XAudio2Mixer&);

    // xaudio2mixer.cpp: the device
    // the device for EAO_Device; silent otherwise, or without one
    bool OpenOutput(int MaxChannels) override;
    // a source voice in the game's sound format, unless silent
    bool MakeVoice(SXA2Voice& Voice) override;
    // COM, the engine and the mastering voice
    bool OpenDevice();
    // voices and submixes, then the engine
    void CloseDevice();

    // xaudio2voices.cpp: voices, sounds and streams
    // the source voice made again when the format differs
    bool PrepareVoice(SXA2Voice& Voice, const SXA2Sound& Sound) override;
    // its buffers submitted, from the start
    void StartVoice(SXA2Voice& Voice, SXA2Sound& Sound, long long StartFrame) override;
    // stops and flushes the source voice
    void StopVoice(SXA2Voice& Voice) override;
    // stops or starts the source voice
    void ApplyPaused(SXA2Voice& Voice) override;
    // the source voice's own volume
    void ApplyVolume(SXA2Voice& Voice, float Volume) override;
    // the output matrix, constant power
    void ApplyPan(SXA2Voice& Voice, float Pan) override;
    // SamplesPlayed since the start, or the silent clock
    long long ChannelFrame(SXA2Voice& Voice) override;
    long long SoundFrames(const SXA2Sound& Sound) override;
    int SoundRate(const SXA2Sound& Sound) override;
    // made again when the sound's format differs
    bool MakeSourceVoice(SXA2Voice& Voice, const SXA2Sound& Sound);
    // XAudio2 holds none of its buffers after
    void DestroySourceVoice(SXA2Voice& Voice);
    // ended as XAudio2, or the silent clock, says now
    bool QueryEnded(SXA2Voice& Voice);
    // since the sound started on the voice
    unsigned long long FramesPlayed(SXA2Voice& Voice);
    // queues a stream's first buffers from its start
    void StartStream(SXA2Voice& Voice, SXA2Sound& Sound);
    // queues again the buffers played since
    void RefillStream(SXA2Voice& Voice, SXA2Sound& Sound);

    // xaudio2groups.cpp: the effect group and its reverb
    // sends to the group's submix, or straight on
    void ApplyGroup(SXA2Voice& Voice) override;
    // default parameters, applied once in a group
    void MakeDSP(SXA2DSP& DSP) override;
    // the parameters into the group's effect and dry level
    void ApplyDSP(SXA2DSP& DSP) override;
    // sends and output matrices for its pan and group
    void ApplyOutput(SXA2Voice& Voice);
    // every voice of the group
    void ApplyOutputToGroup(MixerGroup Group);

    EAudioOutput m_Output;
    bool m_ComStarted;                    // CoInitializeEx succeeded and is owed its CoUninitialize
    IXAudio2* m_pEngine;                  // null when silent
    IXAudio2MasteringVoice* m_pMaster;
};
