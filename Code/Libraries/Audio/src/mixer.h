// mixer -- the sound mixer beneath the audio system: voices, sounds, one effect group.
//
// The audio system asks little of its mixer: load a sound (a whole file image held in memory, or a
// window of a file read as it plays), play it on a free voice, steer each voice (pause, volume,
// pan, stop, group) and ask after it (paused, playing, position), and run one group of voices
// through a reverb. Everything is named by a handle; 0 names nothing. Calls with a handle that
// names nothing, or a voice that has ended or been reused since, do nothing, and queries then
// answer false or 0, so a channel the mixer has ended reads as finished.
//
// A channel is a playing of one sound on one voice. It is "playing" from PlaySound until it ends
// or is stopped, paused or not; "paused" only while held paused. When every voice is busy, PlaySound
// takes the voice that started longest ago.
#pragma once

typedef unsigned int MixerSound;     // a loaded or streamed sound
typedef unsigned int MixerChannel;   // one playing of a sound on one voice
typedef unsigned int MixerGroup;     // a named group of channels
typedef unsigned int MixerDSP;       // an effect unit that a group runs its channels through

// The reverb's parameters, in the order SetDSPParameter indexes them. Levels are in millibels
// (hundredths of a decibel, 0 is unchanged, -10000 silent), times in seconds, diffusion and density
// in percent, the high-frequency reference in hertz.
enum EReverbParameter
{
    ERP_DryLevel,            // level of the untreated signal, -10000 to 0
    ERP_Room,                // master level of the reverberation, -10000 to 0
    ERP_RoomHF,              // its level at the high-frequency reference, -10000 to 0
    ERP_RoomRolloff,         // distance rolloff of the reverberation, 0 to 10
    ERP_DecayTime,           // late reverberation decay time at low frequencies, 0.1 to 20
    ERP_DecayHFRatio,        // high-frequency to low-frequency decay time ratio, 0.1 to 2
    ERP_ReflectionsLevel,    // early reflections level relative to Room, -10000 to 1000
    ERP_ReflectionsDelay,    // delay of the first reflection, 0 to 0.3
    ERP_ReverbLevel,         // late reverberation level relative to Room, -10000 to 2000
    ERP_ReverbDelay,         // late reverberation delay relative to the first reflection, 0 to 0.1
    ERP_Diffusion,           // echo density of the late reverberation, 0 to 100
    ERP_Density,             // modal density of the late reverberation, 0 to 100
    ERP_HFReference,         // reference high frequency, 20 to 20000
    ERP_Count
};

class IMixer
{
public:
    // stops every voice and releases everything still held
    virtual ~IMixer() {}

    // opens the output with up to MaxChannels voices
    virtual bool Init(int MaxChannels) = 0;
    // once per frame: voice states advance, streams refill
    virtual void Update(float ElapsedSeconds) = 0;

    // decodes a whole file image; the bytes are not kept
    virtual MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes,
                                         bool Looping) = 0;
    // reads a window of a file while it plays
    virtual MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset,
                                         unsigned int Length, bool Looping) = 0;
    // stops its channels and frees it
    virtual void ReleaseSound(MixerSound Sound) = 0;
    // length in milliseconds
    virtual unsigned int GetSoundLength(MixerSound Sound) = 0;

    // starts the sound on a free voice
    virtual MixerChannel PlaySound(MixerSound Sound, bool Paused) = 0;
    // busy voices, paused ones included
    virtual int GetChannelsPlaying() = 0;

    // holds or releases the channel
    virtual void SetChannelPaused(MixerChannel Channel, bool Paused) = 0;
    // true while held paused
    virtual bool GetChannelPaused(MixerChannel Channel) = 0;
    // true until it ends or is stopped
    virtual bool IsChannelPlaying(MixerChannel Channel) = 0;
    // ends the channel and frees its voice
    virtual void StopChannel(MixerChannel Channel) = 0;
    // gain, 0 to 1
    virtual void SetChannelVolume(MixerChannel Channel, float Volume) = 0;
    // -1 left to +1 right; mono sounds only
    virtual void SetChannelPan(MixerChannel Channel, float Pan) = 0;
    // routes the channel through the group (0: none)
    virtual void SetChannelGroup(MixerChannel Channel, MixerGroup Group) = 0;
    // play position in milliseconds
    virtual unsigned int GetChannelPosition(MixerChannel Channel) = 0;

    // a group without effects
    virtual MixerGroup CreateChannelGroup(const char* pName) = 0;
    // its channels go back to no group
    virtual void ReleaseChannelGroup(MixerGroup Group) = 0;
    // a reverb with default parameters
    virtual MixerDSP CreateReverbDSP() = 0;
    // runs the group's channels through the unit
    virtual void AddGroupDSP(MixerGroup Group, MixerDSP DSP) = 0;
    // one EReverbParameter, taking effect at once
    virtual void SetDSPParameter(MixerDSP DSP, int Index, float Value) = 0;
    // detaches the unit from its group and frees it
    virtual void ReleaseDSP(MixerDSP DSP) = 0;

    // true once the mix could not be written whole to its file
    virtual bool HasOutputFailed() = 0;
};
