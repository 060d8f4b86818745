// graphmixer -- a mixer that keeps the silent mixer's time and plays what it keeps on an audio
// graph (the browser's WebAudio, through web/webaudiograph.cpp).
//
// A graph plays on the listener's clock and decodes when it likes, and it cannot be asked where a
// voice has got to in step with the frames. So this mixer is the silent mixer, and every answer
// (lengths, positions, playing, paused, the voice taken over when all are busy) is the clock's:
// instances live frame for frame as on every other platform. What the clock does to a voice is
// mirrored to the graph's voice of the same slot: a start plays the sound from the clock's
// position, a pause stops the graph's voice and a resume starts it again from where the clock held
// it, a voice the clock ends, stops or takes over falls silent; volume, pan and group go to the
// voice's nodes. A group is a bus; its reverb reaches the bus as an impulse response
// (reverbimpulse.h), made at the next Update once for all the parameters set since.
//
//   caller --> VoiceMixer rules --> SilentMixer (the clock) --> these hooks --> IAudioGraph
//
// Sounds are WAV file images (wavereader.h): a sample from the caller's bytes, a stream from the
// bytes of its file window, read once at creation. Pan acts on mono sounds only, as elsewhere.
#pragma once

#include "array.h"
#include "audiograph.h"
#include "silentmixer.h"

// What the graph holds of a sound: its buffer, and whether pan applies.
struct SGraphSound
{
    const SSilentSound* m_pSound = nullptr;   // the clock's record; null when unused
    GraphBuffer m_Buffer = 0;
    bool m_IsMono = false;
};

// What a bus was last given: the reverb (0: none) and the parameters its response was made from.
struct SGraphBus
{
    MixerDSP m_DSP = 0;
    float m_Parameters[ERP_Count] = {};
};

class GraphMixer : public SilentMixer
{
public:
    explicit GraphMixer(IAudioGraph* pGraph);   // takes the graph
    ~GraphMixer() override;                     // frees the graph, and with it every node

    // the clock moves on; voices it ended fall silent; buses take their reverbs' new responses
    void Update(float ElapsedSeconds) override;

    // measured, and handed to the graph to decode
    MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes,
                                 bool Looping) override;
    // measured; the window's bytes read once and decoded as a sample's
    MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset,
                                 unsigned int Length, bool Looping) override;
    void ReleaseSound(MixerSound Sound) override;                 // voices stopped, buffer freed

    void ReleaseChannelGroup(MixerGroup Group) override;          // its voices straight out
    void AddGroupDSP(MixerGroup Group, MixerDSP DSP) override;    // one reverb per group, both ways
    void ReleaseDSP(MixerDSP DSP) override;                       // its group's bus plain again

protected:
    bool OpenOutput(int MaxChannels) override;                    // the graph's output
    // the clock's start, then the graph's voice from the clock's position unless held
    void StartVoice(SSilentVoice& Voice, SSilentSound& Sound, long long StartFrame) override;
    void StopVoice(SSilentVoice& Voice) override;                 // the graph's voice silent
    void ApplyPaused(SSilentVoice& Voice) override;               // stopped, or started again
    void ApplyVolume(SSilentVoice& Voice, float Volume) override; // the voice's gain
    void ApplyPan(SSilentVoice& Voice, float Pan) override;       // the voice's panner, mono only
    void ApplyGroup(SSilentVoice& Voice) override;                // through the group's bus

private:
    GraphMixer(const GraphMixer&);
    GraphMixer& operator=(const GraphMixer&);

    MixerSound AddSound(MixerSound Sound, const void* pImage, unsigned int NumBytes);
    SGraphSound* FindGraphSound(const SSilentSound* pSound);      // null for a sound not held
    void PlayOnGraph(SSilentVoice& Voice);                        // from the clock's position
    void SilenceOnGraph(SSilentVoice& Voice);
    void UpdateBuses();                                           // each bus as its group is now

    IAudioGraph* m_pGraph;
    Array<SGraphSound> m_GraphSounds;
    Array<bool> m_Sounding;       // by voice slot: started on the graph and not stopped since
    Array<SGraphBus> m_Buses;     // by group slot
};
