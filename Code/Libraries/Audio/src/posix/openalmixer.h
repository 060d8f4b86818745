// openalmixer -- the mixer over OpenAL Soft, with sound files decoded by libsndfile.
//
// Voices are a fixed pool of sources made at Init. Pan is the direction of a source placed on a
// circle around the listener (OpenAL's own distance model is off: gains come from the caller). The
// reverb group is an auxiliary effect slot holding an EAX reverb, made when its first channel joins;
// its channels send to the slot and take the dry level as a direct filter. Sample sounds are decoded whole into one buffer; a stream
// keeps four buffers of 4096 frames queued, refilled by Update on the caller's thread.
//
// Channel states advance in Update: between two updates every query sees the same state.
//
// Output is a sound device or the loopback device. The loopback device mixes nothing by itself:
// each Update renders exactly the elapsed time given, then hands the samples (stereo float, 44.1 kHz)
// to a render callback and a WAV file when set, or drops them. So channels play and end in time
// without a device, and a captured mix is in step with the frames that made it. A device that cannot
// be opened falls back to the loopback device, once saying so on the debug output, unless the mixer
// was made for the device only: then Init fails quietly, and the caller says so (ReportNoSoundDevice)
// and plays on without mixing. Init may run on a thread of its own; nothing else may use the mixer
// until it has returned.
#pragma once

#include "mixer.h"
#include "mixervalues.h"
#include "resumingmixer.h"
#include "voicemixer.h"

enum EMixerOutput
{
    EMO_Device,     // the default sound device; the loopback device when there is none
    EMO_DeviceOnly, // the default sound device; Init fails, saying nothing, when there is none
    EMO_Loopback,   // always the loopback device, rendered by Update
};

struct SALVoice;   // a source and what it plays (openalmixer_local.h)
struct SALSound;   // a decoded sample or an open stream
struct SALGroup;   // a group of voices and its effect slot
struct SALDSP;     // a reverb effect and its dry filter

// Receives each rendered block: NumFrames frames of interleaved left and right samples.
typedef void (*MixerRenderCallback)(void* pUserData, const float* pSamples, int NumFrames);

// The reverb's parameters as OpenAL's EAX reverb and a direct low-pass filter take them.
struct SEFXReverb
{
    float m_Gain;                // master level, 0 to 1
    float m_GainHF;              // high-frequency level, 0 to 1
    float m_RoomRolloffFactor;   // 0 to 10
    float m_DecayTime;           // seconds, 0.1 to 20
    float m_DecayHFRatio;        // 0.1 to 2
    float m_ReflectionsGain;     // 0 to 3.16
    float m_ReflectionsDelay;    // seconds, 0 to 0.3
    float m_LateReverbGain;      // 0 to 10
    float m_LateReverbDelay;     // seconds, 0 to 0.1
    float m_Diffusion;           // 0 to 1
    float m_Density;             // 0 to 1
    float m_HFReference;         // hertz, 1000 to 20000
    float m_DryGain;             // gain of the group's untreated signal, 0 to 1
};

// Converts ERP_Count reverb parameters (millibels, percent) to OpenAL's units, clamped to its ranges.
void ConvertReverbParameters(const float* pParameters, SEFXReverb& Reverb);

// Says on the debug output, once per run, that no sound device opened; from the main thread only.
void ReportNoSoundDevice();

// The voice rules are compiled once, in openalmixer.cpp, where the records are complete.
extern template class VoiceMixer<SALVoice, SALSound, SALGroup, SALDSP, IResumingMixer>;

class OpenALMixer : public VoiceMixer<SALVoice, SALSound, SALGroup, SALDSP, IResumingMixer>
{
public:
    static const int kSampleRate = MixerClock::kSampleRate;   // output rate of the loopback device

    explicit OpenALMixer(EMixerOutput Output, const char* pWavFile = nullptr);   // pWavFile: opened by Init, as OpenWavFile
    ~OpenALMixer() override;                                                    // closes the device and the WAV file

    // openalmixer.cpp: the device and the frame
    void Update(float ElapsedSeconds) override;                                 // loopback: renders the time; refills streams, notes ended voices

    // openalvoices.cpp: sounds, and the voices that play them
    MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes,
                                 bool Looping) override;                        // decoded whole into one buffer
    MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset,
                                 unsigned int Length, bool Looping) override;   // the file kept open, decoded as it plays on one voice
    void ReleaseSound(MixerSound Sound) override;                               // frees its voices, buffers and file
    MixerChannel PlaySoundFrom(MixerSound Sound, bool Paused,
                               long long StartFrame) override;                  // as PlaySound, the source's offset or the stream's decoder set first

    // openalgroups.cpp: the effect group and its reverb
    void ReleaseChannelGroup(MixerGroup Group) override;                        // its voices sent nowhere, its slot deleted
    void AddGroupDSP(MixerGroup Group, MixerDSP DSP) override;                  // the reverb into the group's slot
    void ReleaseDSP(MixerDSP DSP) override;                                     // taken out of its slot and deleted

    // openalmixer.cpp: the loopback device's output
    bool IsLoopback() const;                                                    // true when Update renders the mix
    void SetRenderCallback(MixerRenderCallback Callback, void* pUserData);      // loopback only; null stops it
    bool OpenWavFile(const char* pFilename);                                    // loopback only: also writes the mix as 16-bit stereo WAV
    bool HasOutputFailed() override;                                            // the WAV file could not be opened, or a write to it failed
    void CloseDevice();                                                         // gives the device back; the mixer stays safe to call, silent

private:
    OpenALMixer(const OpenALMixer&);
    OpenALMixer& operator=(const OpenALMixer&);

    // openalmixer.cpp: the device and its context
    bool UseOutput() override;                                                  // makes this mixer's context current; false without one
    bool OpenOutput(int MaxChannels) override;                                  // the device, else (not EMO_DeviceOnly) the loopback device
    bool MakeVoice(SALVoice& Voice) override;                                   // a source, placed in front of the listener
    bool OpenDevice(int MaxChannels);                                           // the default sound device
    bool OpenLoopbackDevice(int MaxChannels);                                   // the loopback device, fixed stereo float output
    void RenderFrames(int NumFrames);                                           // loopback: mixes and hands on NumFrames frames
    void FailWavFile();                                                         // reports a failed WAV write, closes the file and cuts it to whole frames

    // openalvoices.cpp: voices, sounds and streams
    void StartVoice(SALVoice& Voice, SALSound& Sound, long long StartFrame) override;   // a sample at its offset, a stream from its decoder
    void StopVoice(SALVoice& Voice) override;                                   // rewinds the source and takes its buffers back
    void ApplyPaused(SALVoice& Voice) override;                                 // pauses or plays the source
    void ApplyVolume(SALVoice& Voice, float Volume) override;                   // the source's gain
    void ApplyPan(SALVoice& Voice, float Pan) override;                         // the source's place on a circle round the listener
    long long ChannelFrame(SALVoice& Voice) override;                           // the source's offset, plus what a stream has played
    long long SoundFrames(const SALSound& Sound) override;
    int SoundRate(const SALSound& Sound) override;
    bool QueryEnded(SALVoice& Voice);                                           // ended as OpenAL says now
    void StartStream(SALVoice& Voice, SALSound& Sound, long long StartFrame);   // queues a stream's first buffers from StartFrame on
    void RefillStream(SALVoice& Voice, SALSound& Sound);                        // requeues the buffers played since
    void RefillStreams();                                                       // every playing stream

    // openalgroups.cpp: the effect group and its reverb
    void ApplyGroup(SALVoice& Voice) override;                                  // sends to the group's slot (made on first use), or to none
    void MakeGroup(SALGroup& Group) override;                                   // its effect slot waits for its first voice
    void MakeDSP(SALDSP& DSP) override;                                         // an EAX reverb and a dry-level filter
    void ApplyDSP(SALDSP& DSP) override;                                        // loads the parameters into OpenAL's effect and filter
    void ApplyRouting(SALVoice& Voice);                                         // sends the voice through its group's effect, or not
    void ApplyRoutingToGroup(MixerGroup Group);                                 // every voice of the group
    void MakeGroupSlot(SALGroup& Group);                                        // the group's effect slot, with its reverb in it
    void ClearGroupEffect(MixerGroup Group);                                    // a group its reverb left: empty slot, voices sent straight

    EMixerOutput m_Output;
    bool m_IsLoopback;
    void* m_Device;                       // ALCdevice
    void* m_Context;                      // ALCcontext
    bool m_HasEffects;                    // EFX present
    MixerClock m_Clock;                   // loopback: the frames owed to each Update
    float* m_RenderBuffer;
    MixerRenderCallback m_RenderCallback;
    void* m_RenderUserData;
    void* m_WavFile;                      // SNDFILE
    const char* m_pWavFileName;           // opened by Init on the loopback device, then forgotten
    char* m_pWavPath;                     // the open WAV file's name, a copy (free)
    bool m_WavFailed;                     // the WAV file could not be opened or written whole
    short* m_StreamBuffer;                // scratch for decoding one stream buffer
};
