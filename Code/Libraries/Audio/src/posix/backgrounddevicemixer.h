// backgrounddevicemixer -- the sound device opened on a thread of its own while the game plays on
// silently, then handed everything that plays.
//
// Opening a sound device takes tens of milliseconds (OpenAL Soft tries its back-ends one by one) that
// the first frame should not wait for. Init starts a worker thread that runs the device mixer's Init,
// and meanwhile every call goes to a silent mixer, which keeps time and answers every query. Update
// looks, without waiting, whether the worker has finished. On the first Update after the device has
// opened, everything live is made again on it: each sound (a sample from a copy of its bytes, kept
// only until then; a stream by its file window), each group, each reverb with all its parameters and
// its group, and each channel still playing, in the order they started, with its sound, pause,
// volume, pan, group and the position the silent mixer has reached, so that it goes on from there.
// The silent mixer is then let go, and every call goes to the device mixer. When the device does not
// open, the silent mixer stays for good and the debug output says so once, on that first Update (the
// debug output belongs to the game's thread, not the worker's).
//
// The mixer gives out handles of its own, each naming the silent mixer's object before the hand-over
// and the device mixer's after it, so every handle stays valid across it; a handle that named
// nothing, or a channel that had ended, still names nothing.
//
// Threads: the worker only runs the device mixer's Init; nothing else touches the device mixer until
// the worker has been joined. The destructor joins a worker still opening, then releases the device;
// a process that ends without destroying the mixer waits at exit for any opening still running.
#pragma once

#include "handlepool.h"
#include "mixer.h"

#include <atomic>
#include <thread>

class IResumingMixer;
class SilentMixer;

struct SBackgroundSound
{
    MixerSound m_Target = 0;             // the sound in the mixer that plays now
    bool m_IsStream = false;
    bool m_Looping = false;
    // a sample's file image, until the device has it (delete[])
    unsigned char* m_pBytes = nullptr;
    unsigned int m_NumBytes = 0;
    char* m_pPath = nullptr;             // a stream's file (free)
    unsigned int m_FileOffset = 0;
    unsigned int m_Length = 0;
};

struct SBackgroundGroup
{
    MixerGroup m_Target = 0;
    char* m_pName = nullptr;             // (free)
    MixerDSP m_DSP = 0;                  // its reverb, this mixer's handle
};

struct SBackgroundDSP
{
    MixerDSP m_Target = 0;
    MixerGroup m_Group = 0;              // the group it is in, this mixer's handle
    float m_Parameters[ERP_Count] = {};  // as last set, in the caller's units
};

struct SBackgroundChannel
{
    MixerChannel m_Target = 0;
    MixerSound m_Sound = 0;              // this mixer's handles
    MixerGroup m_Group = 0;
    // volume and pan as last set: the silent mixer keeps neither
    bool m_HasVolume = false;
    float m_Volume = 1.0f;
    bool m_HasPan = false;
    float m_Pan = 0.0f;
    unsigned long long m_StartOrder = 0;
};

class BackgroundDeviceMixer : public IMixer
{
public:
    // takes pDevice, not yet initialised, to open in the background
    explicit BackgroundDeviceMixer(IResumingMixer* pDevice);
    // waits for an opening still running, then releases both mixers
    ~BackgroundDeviceMixer() override;

    // the silent mixer at once; the device's Init on the worker
    bool Init(int MaxChannels) override;
    // the mixer that plays; then the hand-over, once the device is ready
    void Update(float ElapsedSeconds) override;

    // a copy of the bytes kept while the device opens
    MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes,
                                 bool Looping) override;
    // its window remembered
    MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset,
                                 unsigned int Length, bool Looping) override;
    // the sound and what is kept of it
    void ReleaseSound(MixerSound Sound) override;
    // as the mixer that plays measures it
    unsigned int GetSoundLength(MixerSound Sound) override;
    // a new handle, in start order
    MixerChannel PlaySound(MixerSound Sound, bool Paused) override;
    // as the mixer that plays counts them
    int GetChannelsPlaying() override;
    void SetChannelPaused(MixerChannel Channel, bool Paused) override;          // passed on
    bool GetChannelPaused(MixerChannel Channel) override;                       // asked on
    bool IsChannelPlaying(MixerChannel Channel) override;                       // asked on
    // passed on; the handle freed
    void StopChannel(MixerChannel Channel) override;
    // passed on and remembered for the hand-over
    void SetChannelVolume(MixerChannel Channel, float Volume) override;
    // passed on and remembered for the hand-over
    void SetChannelPan(MixerChannel Channel, float Pan) override;
    // passed on and remembered for the hand-over
    void SetChannelGroup(MixerChannel Channel, MixerGroup Group) override;
    unsigned int GetChannelPosition(MixerChannel Channel) override;             // asked on

    // its name remembered
    MixerGroup CreateChannelGroup(const char* pName) override;
    // its reverb left without a group
    void ReleaseChannelGroup(MixerGroup Group) override;
    // with the default parameters remembered
    MixerDSP CreateReverbDSP() override;
    // passed on and remembered for the hand-over
    void AddGroupDSP(MixerGroup Group, MixerDSP DSP) override;
    // passed on and remembered for the hand-over
    void SetDSPParameter(MixerDSP DSP, int Index, float Value) override;
    // taken out of its group and freed
    void ReleaseDSP(MixerDSP DSP) override;
    // as the mixer that plays says
    bool HasOutputFailed() override;

    // the device's answer has not been taken yet
    bool IsOpening() const;
    // the device opened and plays everything
    bool IsOnDevice() const;
    // returns once no device is being opened, or after a second of waiting; also run at exit
    static void WaitForOpenings();

private:
    BackgroundDeviceMixer(const BackgroundDeviceMixer&);
    BackgroundDeviceMixer& operator=(const BackgroundDeviceMixer&);

    // joins the worker; hands over, or stays silent
    void TakeDeviceAnswer();
    // everything live made again on the device
    void HandOver();
    // one channel, from where the silent mixer has it
    void HandOverChannel(SBackgroundChannel& Channel);
    // frees what the record holds
    void ReleaseSoundRecord(SBackgroundSound& Sound);
    // frees the handles of channels that no longer play
    void ForgetEndedChannels();
    // the channel in the mixer that plays; 0 for none
    MixerChannel TargetChannel(MixerChannel Channel);

    // the mixer every call goes to: the silent one, then the device's
    IMixer* m_pActive;
    SilentMixer* m_pSilent;               // null once the device has taken over
    IResumingMixer* m_pDevice;            // null once it has failed to open
    bool m_Initialised;
    std::thread m_Worker;
    std::atomic<bool> m_Answered;         // set by the worker once the device's Init has returned
    bool m_Opened;                        // what it returned; read only after m_Answered
    bool m_Opening;                       // the answer has not been taken yet
    // orders channels by start, for handing them over in that order
    unsigned long long m_PlayCount;
    HandlePool<SBackgroundSound> m_Sounds;
    HandlePool<SBackgroundGroup> m_Groups;
    HandlePool<SBackgroundDSP> m_DSPs;
    HandlePool<SBackgroundChannel> m_Channels;
};
