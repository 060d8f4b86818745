// recordingmixer -- a mixer that plays nothing and remembers every call, for exact checks.
//
// Channels advance by the time given to Update and end at their sound's length unless looping.
// A sample sound's length comes from its WAV header (data bytes over bytes per second); an image
// that does not begin with "RIFF" fails to load, as a decoder would refuse it.
#pragma once

#include "mixer.h"

#include <map>
#include <string>
#include <vector>

class RecordingMixer : public IMixer
{
public:
    struct SSound
    {
        bool m_IsStream = false;
        bool m_Looping = false;
        unsigned int m_NumBytes = 0;      // of a sample's file image
        std::string m_Path;               // of a stream
        unsigned int m_FileOffset = 0;
        unsigned int m_Length = 0;
        unsigned int m_LengthMs = 0;
        bool m_Released = false;
    };

    struct SChannel
    {
        MixerSound m_Sound = 0;
        bool m_Playing = true;
        bool m_Paused = false;
        float m_Volume = 1.0f;
        float m_Pan = 0.0f;
        int m_PanCalls = 0;
        int m_PauseCalls = 0;
        MixerGroup m_Group = 0;
        float m_Position = 0.0f;          // milliseconds
    };

    RecordingMixer();
    virtual ~RecordingMixer();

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
    virtual bool HasOutputFailed() { return false; }

    SChannel* FindChannel(MixerChannel Channel);   // null for a channel never made or ended
    int NumLiveSounds() const;                     // sounds made and not yet released
    bool Called(const std::string& Call) const;    // is this exact entry in the log

    // every call, in order ("SetChannelVolume 3 0.5")
    std::vector<std::string> m_Calls;
    std::map<MixerSound, SSound> m_Sounds;
    std::map<MixerChannel, SChannel> m_Channels;
    int m_MaxChannels = -1;
    std::string m_GroupName;
    MixerGroup m_Group = 0;
    MixerDSP m_DSP = 0;
    MixerGroup m_DSPGroup = 0;                     // the group the reverb was added to
    float m_DSPParameters[ERP_Count] = {};
    // when set, receives the log and "Closed" on destruction
    std::vector<std::string>* m_pFinalCalls = nullptr;

private:
    unsigned int m_NextHandle = 1;
};
