// openalmixer -- the mixer over OpenAL Soft, with sound files decoded by libsndfile.
//
// Voices are a fixed pool of sources made at Init. Pan is the direction of a source placed on a
// circle around the listener (OpenAL's own distance model is off: gains come from the caller).
// The reverb group is an auxiliary effect slot holding an EAX reverb, made when its first channel
// joins; its channels send to the slot and take the dry level as a direct filter. Sample sounds
// are decoded whole into one buffer; a stream keeps four buffers of 4096 frames queued, refilled
// by Update on the caller's thread.
//
// Channel states advance in Update: between two updates every query sees the same state.
//
// Output is a sound device or the loopback device. The loopback device mixes nothing by itself:
// each Update renders exactly the elapsed time given, then hands the samples (stereo float,
// 44.1 kHz) to a render callback and a WAV file when set, or drops them. So channels play and end
// in time without a device, and a captured mix is in step with the frames that made it. A device
// that cannot be opened falls back to the loopback device, once saying so on the debug output,
// unless the mixer was made for the device only: then Init fails quietly, and the caller says so
// (ReportNoSoundDevice) and plays on without mixing. Init may run on a thread of its own; nothing
// else may use the mixer until it has returned.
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

// Converts ERP_Count reverb parameters (millibels, percent) to OpenAL's units, clamped to its
// ranges.
void ConvertReverbParameters(const float* pParameters, SEFXReverb& Reverb);

// Says on the debug output, once per run, that no sound device opened; from the main thread only.
void ReportNoSoundDevice();

struct SALRecords
{
    typedef SALVoice SVoice;
    typedef SALSound SSound;
    typedef SALGroup SGroup;
    typedef SALDSP   SDSP;
};

// The voice rules are compiled once, in openalmixer.cpp, where the records are complete.
extern template class VoiceMixer<SALRecords, IResumingMixer>;

class OpenALMixer : public VoiceMixer<SALRecords, IResumingMixer>
{
public:
    static const int kSampleRate = MixerClock::kSampleRate;   // output rate of the loopback device

    // pWavFile: opened by Init, as OpenWavFile
    explicit OpenALMixer(EMixerOutput Output, const char* pWavFile = nullptr);
    // closes the device and the WAV file
    ~OpenALMixer() override;

    // openalmixer.cpp: the device and the frame
    // loopback: renders the time; refills streams, notes ended voices
    void Update(float ElapsedSeconds) override;

    // openalvoices.cpp: sounds, and the voices that play them
    // decoded whole into one buffer
    MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes,
                                 bool Looping) override;
    // the file kept open, decoded as it plays on one voice
    MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset,
                                 unsigned int Length, bool Looping) override;
    // frees its voices, buffers and file
    void ReleaseSound(MixerSound Sound) override;
    // as PlaySound, the source's offset or the stream's decoder set first
    MixerChannel PlaySoundFrom(MixerSound Sound, bool Paused,
                               long long StartFrame) override;

    // openalgroups.cpp: the effect group and its reverb
    // its voices sent nowhere, its slot deleted
    void ReleaseChannelGroup(MixerGroup Group) override;
    // the reverb into the group's slot
    void AddGroupDSP(MixerGroup Group, MixerDSP DSP) override;
    // taken out of its slot and deleted
    void ReleaseDSP(MixerDSP DSP) override;

    // openalmixer.cpp: the loopback device's output
    // true when Update renders the mix
    bool IsLoopback() const;
    // loopback only; null stops it
    void SetRenderCallback(MixerRenderCallback Callback, void* pUserData);
    // loopback only: also writes the mix as 16-bit stereo WAV
    bool OpenWavFile(const char* pFilename);
    // the WAV file could not be opened, or a write to it failed
    bool HasOutputFailed() override;
    // gives the device back; the mixer stays safe to call, silent
    void CloseDevice();

private:
    OpenALMixer(const OpenALMixer&);
    OpenALMixer& operator=(const OpenALMixer&);

    // openalmixer.cpp: the device and its context
    // makes this mixer's context current; false without one
    bool UseOutput() override;
    // the device, else (not EMO_DeviceOnly) the loopback device
    bool OpenOutput(int MaxChannels) override;
    // a source, placed in front of the listener
    bool MakeVoice(SALVoice& Voice) override;
    // the default sound device
    bool OpenDevice(int MaxChannels);
    // the loopback device, fixed stereo float output
    bool OpenLoopbackDevice(int MaxChannels);
    // loopback: mixes and hands on NumFrames frames
    void RenderFrames(int NumFrames);
    // reports a failed WAV write, closes the file and cuts it to whole frames
    void FailWavFile();

    // openalvoices.cpp: voices, sounds and streams
    // a sample at its offset, a stream from its decoder
    void StartVoice(SALVoice& Voice, SALSound& Sound, long long StartFrame) override;
    // rewinds the source and takes its buffers back
    void StopVoice(SALVoice& Voice) override;
    // pauses or plays the source
    void ApplyPaused(SALVoice& Voice) override;
    void ApplyVolume(SALVoice& Voice, float Volume) override;                   // the source's gain
    // the source's place on a circle round the listener
    void ApplyPan(SALVoice& Voice, float Pan) override;
    // the source's offset, plus what a stream has played
    long long ChannelFrame(SALVoice& Voice) override;
    long long SoundFrames(const SALSound& Sound) override;
    int SoundRate(const SALSound& Sound) override;
    // ended as OpenAL says now
    bool QueryEnded(SALVoice& Voice);
    // queues a stream's first buffers from StartFrame on
    void StartStream(SALVoice& Voice, SALSound& Sound, long long StartFrame);
    // requeues the buffers played since
    void RefillStream(SALVoice& Voice, SALSound& Sound);
    // every playing stream
    void RefillStreams();

    // openalgroups.cpp: the effect group and its reverb
    // sends to the group's slot (made on first use), or to none
    void ApplyGroup(SALVoice& Voice) override;
    // its effect slot waits for its first voice
    void MakeGroup(SALGroup& Group) override;
    // an EAX reverb and a dry-level filter
    void MakeDSP(SALDSP& DSP) override;
    // loads the parameters into OpenAL's effect and filter
    void ApplyDSP(SALDSP& DSP) override;
    // sends the voice through its group's effect, or not
    void ApplyRouting(SALVoice& Voice);
    // every voice of the group
    void ApplyRoutingToGroup(MixerGroup Group);
    // the group's effect slot, with its reverb in it
    void MakeGroupSlot(SALGroup& Group);
    // a group its reverb left: empty slot, voices sent straight
    void ClearGroupEffect(MixerGroup Group);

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
