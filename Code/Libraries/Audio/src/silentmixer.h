// silentmixer -- a mixer that keeps time and mixes nothing, for a run that nobody hears.
//
// Rendering a mix nobody hears costs more than the rest of a frame. This mixer only counts: each
// Update owes the elapsed time in output frames as the loopback device would render it (see
// MixerClock), and every channel that is not held paused moves on through its sound by that many
// output frames, in the resampler's fixed-point steps of its own rate. A channel ends once it has
// passed its sound's last frame, a looping one goes round, a stream keeps its position. So channels
// start, end and are taken over on the same Update as with a rendered mix, and queries answer the
// same. Volume, pan, groups and reverbs are accepted and change nothing.
//
// What a sound holds is measured by the platform's decoder, which reads it through once: the frames
// that would really play, whatever its header says.
#pragma once

#include "mixer.h"
#include "mixervalues.h"
#include "voicemixer.h"

// How long a sound plays: the frames its decoder gives, at its own rate.
struct SSoundMeasure
{
    long long m_NumFrames = 0;
    int m_SampleRate = 0;
};

// The platform's decoder (posix/openaldecoder.cpp, win32/wavemeasure.cpp).
// a whole file image; false (with a message) when it cannot play
bool MeasureSampleSound(const void* pData, unsigned int NumBytes, SSoundMeasure& Measure);
// a window of a file; false (with a message) when it cannot play
bool MeasureStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length,
                        SSoundMeasure& Measure);

struct SSilentVoice;

struct SSilentSound
{
    bool m_IsStream = false;
    bool m_Looping = false;
    SSoundMeasure m_Measure;
    // resampler step per output frame, in 1/kPositionOne of a frame
    long long m_Step = 0;
    SSilentVoice* m_StreamVoice = nullptr;     // a stream plays on one voice at a time
};

struct SSilentVoice
{
    SSilentSound* m_Sound = nullptr;           // null when the voice is free
    bool m_Paused = false;
    bool m_Ended = false;                      // found past its end by the last Update
    MixerGroup m_Group = 0;
    unsigned long long m_StartOrder = 0;
    int m_Index = 0;                           // its slot among the mixer's voices
    long long m_Position = 0;                  // in 1/kPositionOne of a frame of its sound
};

// Groups and reverbs are kept only so that their handles behave as the other mixers' do.
struct SSilentGroup
{
    MixerDSP m_DSP = 0;
};

struct SSilentDSP
{
    MixerGroup m_Group = 0;
    float m_Parameters[ERP_Count] = {};
};

struct SSilentRecords
{
    typedef SSilentVoice SVoice;
    typedef SSilentSound SSound;
    typedef SSilentGroup SGroup;
    typedef SSilentDSP   SDSP;
};

class SilentMixer : public VoiceMixer<SSilentRecords>
{
public:
    static constexpr int kPositionBits = 12;                    // the resampler's fraction bits
    static constexpr long long kPositionOne = 1LL << kPositionBits;

    SilentMixer();
    ~SilentMixer() override;

    // playing channels move on by the frames owed; ended ones noted
    void Update(float ElapsedSeconds) override;

    // measured, not kept
    MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes,
                                 bool Looping) override;
    // measured; the file is not kept open
    MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset,
                                 unsigned int Length, bool Looping) override;
    void ReleaseSound(MixerSound Sound) override;                               // frees its voices
    // frames passed, round a loop; 0 for no channel
    long long GetChannelFrame(MixerChannel Channel);

    // its voices go back to no group
    void ReleaseChannelGroup(MixerGroup Group) override;
    void AddGroupDSP(MixerGroup Group, MixerDSP DSP) override;                  // nothing to hear
    void ReleaseDSP(MixerDSP DSP) override;                                     // frees the handle
    // never: it writes no file
    bool HasOutputFailed() override { return false; }

protected:
    // No device: voices, volume, pan, groups and reverbs are records and nothing more. A mixer
    // that answers by this clock while it also plays (the browser's) derives from this one and
    // adds its device calls to these hooks.
    bool OpenOutput(int) override { return true; }
    bool MakeVoice(SSilentVoice&) override { return true; }
    // from the start
    void StartVoice(SSilentVoice& Voice, SSilentSound& Sound, long long) override;
    void StopVoice(SSilentVoice& Voice) override;              // back to the start
    void ApplyPaused(SSilentVoice&) override {}                // Update reads m_Paused
    void ApplyVolume(SSilentVoice&, float) override {}
    void ApplyPan(SSilentVoice&, float) override {}
    void ApplyGroup(SSilentVoice&) override {}
    long long ChannelFrame(SSilentVoice& Voice) override;      // frames passed, round a loop
    long long SoundFrames(const SSilentSound& Sound) override;
    int SoundRate(const SSilentSound& Sound) override;
    void ApplyDSP(SSilentDSP&) override {}

    MixerClock m_Clock;

private:
    SilentMixer(const SilentMixer&);
    SilentMixer& operator=(const SilentMixer&);

    // a measured sound's handle
    MixerSound AddSound(const SSoundMeasure& Measure, bool IsStream, bool Looping);
};
