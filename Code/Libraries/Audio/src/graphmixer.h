// graphmixer -- a mixer that keeps the silent mixer's time and plays what it keeps on an audio graph
// (the browser's WebAudio, through web/webaudiograph.cpp).
//
// A graph plays on the listener's clock and decodes when it likes, and it cannot be asked where a
// voice has got to in step with the frames. So every answer (lengths, positions, playing, paused, the
// voice taken over when all are busy) is the silent mixer's, which this mixer runs inside itself,
// and instances live frame for frame as on every other platform. Each command is then mirrored to
// the graph: a started channel starts its voice (the silent mixer's slot) from the clock's position,
// a pause stops the voice and a resume starts it again from where the clock held it, a channel the
// clock has ended or taken over is stopped; volume, pan and group go to the voice's nodes, and a
// group's reverb to its bus as an impulse response (reverbimpulse.h).
//
// Sounds are WAV file images (wavereader.h): a sample from the caller's bytes, a stream from the
// bytes of its file window, read once at creation. Pan acts on mono sounds only, as elsewhere.
// Reverb parameters set in a row are made into one response, at the next Update.
#pragma once

#include "array.h"
#include "audiograph.h"
#include "mixer.h"
#include "silentmixer.h"

struct SGraphVoice
{
    MixerChannel m_Handle = 0;    // the silent mixer's channel on this slot; 0 when free
    MixerSound m_Sound = 0;
    MixerGroup m_Group = 0;       // the group whose bus it goes through
    bool m_Sounding = false;      // started on the graph and not stopped since
};

struct SGraphSound
{
    MixerSound m_Handle = 0;      // the silent mixer's sound on this slot; 0 when free
    GraphBuffer m_Buffer = 0;
    int m_NumChannels = 0;
    int m_SampleRate = 0;
    bool m_Looping = false;
};

struct SGraphGroup
{
    MixerGroup m_Handle = 0;      // the silent mixer's group on this slot; 0 when free
    MixerDSP m_DSP = 0;           // its reverb
};

struct SGraphDSP
{
    MixerDSP m_Handle = 0;        // the silent mixer's reverb on this slot; 0 when free
    MixerGroup m_Group = 0;       // the group it is in
    bool m_Changed = false;       // parameters set since its response was last made
    float m_Parameters[ERP_Count] = {};
};

class GraphMixer : public IMixer
{
public:
    explicit GraphMixer(IAudioGraph* pGraph);   // takes the graph
    ~GraphMixer() override;                     // frees the graph, and with it every node

    bool Init(int MaxChannels) override;                                        // the graph's output; false without one
    void Update(float ElapsedSeconds) override;                                 // the clock moves on; ended voices stopped; new reverbs made

    MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes,
                                 bool Looping) override;                        // measured, and handed to the graph to decode
    MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset,
                                 unsigned int Length, bool Looping) override;   // the window's bytes read once, as a sample's
    void ReleaseSound(MixerSound Sound) override;                               // its voices stopped, its buffer freed
    unsigned int GetSoundLength(MixerSound Sound) override;                     // the clock's
    MixerChannel PlaySound(MixerSound Sound, bool Paused) override;             // the clock's voice; started on the graph unless paused
    int GetChannelsPlaying() override;                                          // the clock's
    void SetChannelPaused(MixerChannel Channel, bool Paused) override;          // the voice stopped, or started from the clock's position
    bool GetChannelPaused(MixerChannel Channel) override;                       // the clock's
    bool IsChannelPlaying(MixerChannel Channel) override;                       // the clock's
    void StopChannel(MixerChannel Channel) override;                            // the voice stopped
    void SetChannelVolume(MixerChannel Channel, float Volume) override;         // the voice's gain, clamped
    void SetChannelPan(MixerChannel Channel, float Pan) override;               // the voice's panner, clamped; mono sounds only
    void SetChannelGroup(MixerChannel Channel, MixerGroup Group) override;      // the voice through the group's bus, or straight out
    unsigned int GetChannelPosition(MixerChannel Channel) override;             // the clock's

    MixerGroup CreateChannelGroup(const char* pName) override;                  // a bus that passes its voices on unchanged
    void ReleaseChannelGroup(MixerGroup Group) override;                        // its voices straight out
    MixerDSP CreateReverbDSP() override;                                        // with the default parameters: nothing reverberates
    void AddGroupDSP(MixerGroup Group, MixerDSP DSP) override;                  // the group's bus takes the reverb's response and dry level
    void SetDSPParameter(MixerDSP DSP, int Index, float Value) override;        // kept; the response is made again at the next Update
    void ReleaseDSP(MixerDSP DSP) override;                                     // its bus passes its voices on unchanged again
    bool HasOutputFailed() override { return false; }                           // never: it writes no file

private:
    GraphMixer(const GraphMixer&);
    GraphMixer& operator=(const GraphMixer&);

    MixerSound AddSound(MixerSound Sound, const void* pImage, unsigned int NumBytes, bool Looping);   // the graph's buffer for the clock's sound
    SGraphVoice* FindVoice(MixerChannel Channel);                               // the voice of a channel the clock still plays
    SGraphSound* FindSound(MixerSound Sound);
    SGraphGroup* FindGroup(MixerGroup Group);
    SGraphDSP* FindDSP(MixerDSP DSP);
    void StartVoice(int Slot, SGraphVoice& Voice);                              // from the clock's position
    void StopEndedVoices();                                                     // every voice whose channel the clock no longer plays
    void ApplyBus(int Slot, SGraphGroup& Group);                                // the group's reverb (or none) to its bus

    IAudioGraph* m_pGraph;
    SilentMixer m_Clock;
    Array<SGraphVoice> m_Voices;   // by the clock's voice slot
    Array<SGraphSound> m_Sounds;   // by the clock's sound slot, as the other tables
    Array<SGraphGroup> m_Groups;
    Array<SGraphDSP> m_DSPs;
};
