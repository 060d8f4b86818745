// backgrounddevicemixertests -- the sound device opened in the background: what plays meanwhile is
// handed over whole, handles stay valid, a device that does not open leaves a working silent mixer.
#include "audiotestsupport.h"
#include "backgrounddevicemixer.h"
#include "capturedevice.h"
#include "mixervalues.h"
#include "openalmixer.h"
#include "resumingmixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// What the fake device was asked, kept apart from it: the mixer deletes the device.
struct SDeviceLog
{
    struct SSound
    {
        bool m_IsStream = false;
        bool m_Looping = false;
        std::vector<unsigned char> m_Bytes;
        std::string m_Path;
        unsigned int m_FileOffset = 0;
        unsigned int m_Length = 0;
        bool m_Released = false;
    };

    struct SChannel
    {
        MixerSound m_Sound = 0;
        long long m_StartFrame = 0;
        bool m_Playing = true;
        bool m_Paused = false;
        float m_Volume = 1.0f;
        float m_Pan = 0.0f;
        MixerGroup m_Group = 0;
    };

    // "Init", then the name of every call made after it
    std::vector<std::string> m_Calls;
    bool m_InitReturned = false;
    std::atomic<bool> m_InitCalled{ false };   // set by the worker once Init has logged itself
    bool m_Deleted = false;
    std::map<MixerSound, SSound> m_Sounds;
    std::map<MixerChannel, SChannel> m_Channels;
    std::vector<MixerChannel> m_PlayOrder;
    std::map<MixerGroup, std::string> m_Groups;
    std::map<MixerDSP, std::vector<float>> m_DSPParameters;
    std::map<MixerGroup, MixerDSP> m_GroupDSPs;
};

// A device whose opening the test decides: Init waits for the answer (a device that never answers
// fails after ten seconds rather than hanging the test). Its handles start at 501, apart from the
// silent mixer's, so a call that reaches it with an untranslated handle finds nothing.
class FakeDevice : public IResumingMixer
{
public:
    FakeDevice(SDeviceLog& Log, std::shared_future<bool> Answer) : m_Log(Log), m_Answer(Answer) {}
    ~FakeDevice() override { m_Log.m_Deleted = true; }

    bool Init(int) override
    {
        m_Log.m_Calls.push_back("Init");
        m_Log.m_InitCalled.store(true, std::memory_order_release);
        const bool Opened = m_Answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready && m_Answer.get();
        m_Log.m_InitReturned = true;
        return Opened;
    }
    void Update(float) override { m_Log.m_Calls.push_back("Update"); }

    MixerSound CreateSampleSound(const void* pData, unsigned int NumBytes, bool Looping) override
    {
        SDeviceLog::SSound& Sound = m_Log.m_Sounds[m_NextHandle];
        Sound.m_Looping = Looping;
        Sound.m_Bytes.assign(static_cast<const unsigned char*>(pData), static_cast<const unsigned char*>(pData) + NumBytes);
        return Made("CreateSampleSound");
    }
    MixerSound CreateStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, bool Looping) override
    {
        SDeviceLog::SSound& Sound = m_Log.m_Sounds[m_NextHandle];
        Sound.m_IsStream = true;
        Sound.m_Looping = Looping;
        Sound.m_Path = pPath;
        Sound.m_FileOffset = FileOffset;
        Sound.m_Length = Length;
        return Made("CreateStreamSound");
    }
    void ReleaseSound(MixerSound Sound) override
    {
        if (m_Log.m_Sounds.count(Sound))
            m_Log.m_Sounds[Sound].m_Released = true;
    }
    unsigned int GetSoundLength(MixerSound Sound) override { return m_Log.m_Sounds.count(Sound) ? 1234u : 0u; }

    MixerChannel PlaySound(MixerSound Sound, bool Paused) override { return PlaySoundFrom(Sound, Paused, 0); }
    MixerChannel PlaySoundFrom(MixerSound Sound, bool Paused, long long StartFrame) override
    {
        if (!m_Log.m_Sounds.count(Sound))
            return 0;
        SDeviceLog::SChannel& Channel = m_Log.m_Channels[m_NextHandle];
        Channel.m_Sound = Sound;
        Channel.m_Paused = Paused;
        Channel.m_StartFrame = StartFrame;
        m_Log.m_PlayOrder.push_back(m_NextHandle);
        return Made("PlaySoundFrom");
    }
    int GetChannelsPlaying() override
    {
        int Count = 0;
        for (const auto& Entry : m_Log.m_Channels)
            Count += Entry.second.m_Playing ? 1 : 0;
        return Count;
    }
    void SetChannelPaused(MixerChannel Channel, bool Paused) override
    {
        if (SDeviceLog::SChannel* pChannel = Find(Channel))
            pChannel->m_Paused = Paused;
    }
    bool GetChannelPaused(MixerChannel Channel) override { return Find(Channel) && Find(Channel)->m_Paused; }
    bool IsChannelPlaying(MixerChannel Channel) override { return Find(Channel) != nullptr; }
    void StopChannel(MixerChannel Channel) override
    {
        if (SDeviceLog::SChannel* pChannel = Find(Channel))
            pChannel->m_Playing = false;
    }
    void SetChannelVolume(MixerChannel Channel, float Volume) override
    {
        if (SDeviceLog::SChannel* pChannel = Find(Channel))
            pChannel->m_Volume = Volume;
    }
    void SetChannelPan(MixerChannel Channel, float Pan) override
    {
        if (SDeviceLog::SChannel* pChannel = Find(Channel))
            pChannel->m_Pan = Pan;
    }
    void SetChannelGroup(MixerChannel Channel, MixerGroup Group) override
    {
        if (SDeviceLog::SChannel* pChannel = Find(Channel))
            pChannel->m_Group = Group;
    }
    unsigned int GetChannelPosition(MixerChannel Channel) override { return Find(Channel) ? unsigned(Find(Channel)->m_StartFrame) : 0u; }

    MixerGroup CreateChannelGroup(const char* pName) override
    {
        m_Log.m_Groups[m_NextHandle] = pName;
        return Made("CreateChannelGroup");
    }
    void ReleaseChannelGroup(MixerGroup Group) override { m_Log.m_Groups.erase(Group); }
    MixerDSP CreateReverbDSP() override
    {
        m_Log.m_DSPParameters[m_NextHandle].assign(ERP_Count, 0.0f);
        return Made("CreateReverbDSP");
    }
    void AddGroupDSP(MixerGroup Group, MixerDSP DSP) override { m_Log.m_GroupDSPs[Group] = DSP; }
    void SetDSPParameter(MixerDSP DSP, int Index, float Value) override
    {
        if (m_Log.m_DSPParameters.count(DSP) && Index >= 0 && Index < ERP_Count)
            m_Log.m_DSPParameters[DSP][size_t(Index)] = Value;
    }
    void ReleaseDSP(MixerDSP DSP) override { m_Log.m_DSPParameters.erase(DSP); }
    bool HasOutputFailed() override { return false; }

private:
    unsigned int Made(const char* pCall)
    {
        m_Log.m_Calls.push_back(pCall);
        return m_NextHandle++;
    }
    SDeviceLog::SChannel* Find(MixerChannel Channel)
    {
        auto Found = m_Log.m_Channels.find(Channel);
        return Found != m_Log.m_Channels.end() && Found->second.m_Playing ? &Found->second : nullptr;
    }

    SDeviceLog& m_Log;
    std::shared_future<bool> m_Answer;
    unsigned int m_NextHandle = 501;
};

// A background mixer over a fake device that has not answered yet.
class BackgroundDeviceMixerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Mixer.Init(8)); }

    // The device answers; Update (with no time passing) is called until the mixer has taken the answer.
    void Answer(bool Opened)
    {
        m_Answer.set_value(Opened);
        for (int Tries = 0; Tries < 10000 && m_Mixer.IsOpening(); ++Tries)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_Mixer.Update(0.0f);
        }
        ASSERT_FALSE(m_Mixer.IsOpening());
    }

    MixerSound Load(const std::vector<unsigned char>& Bytes, bool Looping = false)
    {
        return m_Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), Looping);
    }

    // The device's channel for the Nth channel it was given.
    SDeviceLog::SChannel& DeviceChannel(size_t Nth) { return m_Log.m_Channels[m_Log.m_PlayOrder.at(Nth)]; }

    SDeviceLog m_Log;
    std::promise<bool> m_Answer;
    BackgroundDeviceMixer m_Mixer{ new FakeDevice(m_Log, m_Answer.get_future().share()) };
};

} // namespace

// Everything made while the device opened reaches it at the hand-over: the sample's own bytes (not
// the caller's, since overwritten), the stream's window, the group by name, the reverb with every
// parameter and its group, and the channels still playing, in the order they started, each with its
// sound, pause, volume, pan, group, and the frame the silent mixer had reached (a quarter second:
// 5512 frames at 22050 Hz, 11025 at 44100 Hz). Stopped and ended channels are not handed over.
TEST_F(BackgroundDeviceMixerTest, HandsEverythingLiveToTheDevice)
{
    std::vector<unsigned char> Tone = MakeToneWav(1.0f, 440.0f, 0.5f, 22050);
    const std::vector<unsigned char> ToneBytes = Tone;
    const MixerSound Sound = Load(Tone);
    std::fill(Tone.begin(), Tone.end(), 0);
    const MixerSound Short = Load(MakeToneWav(0.1f, 440.0f, 0.5f));
    const std::string Path = TempPath("stream.wav");
    const std::vector<unsigned char> StreamBytes = MakeToneWav(1.0f, 330.0f, 0.5f, 44100, 2);
    ASSERT_TRUE(WriteBytes(Path, StreamBytes));
    const MixerSound Stream = m_Mixer.CreateStreamSound(Path.c_str(), 0, unsigned(StreamBytes.size()), true);
    ASSERT_NE(0u, Sound);
    ASSERT_NE(0u, Stream);

    const MixerGroup Group = m_Mixer.CreateChannelGroup("Reverb");
    const MixerDSP Reverb = m_Mixer.CreateReverbDSP();
    m_Mixer.AddGroupDSP(Group, Reverb);
    m_Mixer.SetDSPParameter(Reverb, ERP_DecayTime, 2.5f);
    m_Mixer.SetDSPParameter(Reverb, ERP_Room, -1000.0f);

    const MixerChannel Stopped = m_Mixer.PlaySound(Sound, false);
    // started before Held, in a later slot
    const MixerChannel Loud = m_Mixer.PlaySound(Sound, false);
    m_Mixer.StopChannel(Stopped);
    const MixerChannel Held = m_Mixer.PlaySound(Sound, true);
    const MixerChannel Ended = m_Mixer.PlaySound(Short, false);
    const MixerChannel Streamed = m_Mixer.PlaySound(Stream, false);
    m_Mixer.SetChannelVolume(Loud, 0.5f);
    m_Mixer.SetChannelPan(Loud, -0.25f);
    m_Mixer.SetChannelGroup(Loud, Group);
    m_Mixer.SetChannelPan(Held, 0.75f);
    m_Mixer.Update(0.25f);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Ended));
    // The worker may not have begun yet on a busy machine; what matters is that Init is all it saw.
    for (int Tries = 0; Tries < 10000 && !m_Log.m_InitCalled.load(std::memory_order_acquire); ++Tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(std::vector<std::string>{ "Init" }, m_Log.m_Calls);

    Answer(true);
    ASSERT_TRUE(m_Mixer.IsOnDevice());
    ASSERT_EQ(3u, m_Log.m_Sounds.size());
    EXPECT_EQ(ToneBytes, m_Log.m_Sounds.begin()->second.m_Bytes);
    const SDeviceLog::SSound& DeviceStream = std::prev(m_Log.m_Sounds.end())->second;
    EXPECT_TRUE(DeviceStream.m_IsStream && DeviceStream.m_Looping);
    EXPECT_EQ(Path, DeviceStream.m_Path);
    EXPECT_EQ(unsigned(StreamBytes.size()), DeviceStream.m_Length);
    ASSERT_EQ(1u, m_Log.m_Groups.size());
    EXPECT_EQ("Reverb", m_Log.m_Groups.begin()->second);
    ASSERT_EQ(1u, m_Log.m_DSPParameters.size());
    const std::vector<float>& Parameters = m_Log.m_DSPParameters.begin()->second;
    for (int Index = 0; Index < ERP_Count; ++Index)
    {
        const float Expected = Index == ERP_DecayTime ? 2.5f : Index == ERP_Room ? -1000.0f : kDefaultReverbParameters[Index];
        EXPECT_EQ(Expected, Parameters[size_t(Index)]) << Index;
    }
    EXPECT_EQ(m_Log.m_DSPParameters.begin()->first, m_Log.m_GroupDSPs[m_Log.m_Groups.begin()->first]);

    ASSERT_EQ(3u, m_Log.m_PlayOrder.size());
    const SDeviceLog::SChannel& DeviceLoud = DeviceChannel(0);
    EXPECT_EQ(m_Log.m_Sounds.begin()->first, DeviceLoud.m_Sound);
    EXPECT_EQ(5512, DeviceLoud.m_StartFrame);
    EXPECT_FALSE(DeviceLoud.m_Paused);
    EXPECT_EQ(0.5f, DeviceLoud.m_Volume);
    EXPECT_EQ(-0.25f, DeviceLoud.m_Pan);
    EXPECT_EQ(m_Log.m_Groups.begin()->first, DeviceLoud.m_Group);
    const SDeviceLog::SChannel& DeviceHeld = DeviceChannel(1);
    EXPECT_EQ(0, DeviceHeld.m_StartFrame);
    EXPECT_TRUE(DeviceHeld.m_Paused);
    EXPECT_EQ(1.0f, DeviceHeld.m_Volume);
    EXPECT_EQ(0.75f, DeviceHeld.m_Pan);
    EXPECT_EQ(0u, DeviceHeld.m_Group);
    const SDeviceLog::SChannel& DeviceStreamed = DeviceChannel(2);
    EXPECT_EQ(std::prev(m_Log.m_Sounds.end())->first, DeviceStreamed.m_Sound);
    EXPECT_EQ(11025, DeviceStreamed.m_StartFrame);
    EXPECT_FALSE(DeviceStreamed.m_Paused);
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Streamed));
}

// Handles given out before the hand-over name the same things after it; one that named nothing, a
// stopped channel and an ended one still name nothing; new handles name new things.
TEST_F(BackgroundDeviceMixerTest, HandlesStayValidAcrossTheHandOver)
{
    const MixerSound Sound = Load(MakeToneWav(1.0f, 440.0f, 0.5f));
    const MixerSound Short = Load(MakeToneWav(0.05f, 440.0f, 0.5f));
    const MixerChannel Playing = m_Mixer.PlaySound(Sound, false);
    const MixerChannel Stopped = m_Mixer.PlaySound(Sound, false);
    const MixerChannel Ended = m_Mixer.PlaySound(Short, false);
    m_Mixer.StopChannel(Stopped);
    m_Mixer.Update(0.1f);
    Answer(true);
    ASSERT_TRUE(m_Mixer.IsOnDevice());
    ASSERT_EQ(1u, m_Log.m_PlayOrder.size());

    EXPECT_EQ(1234u, m_Mixer.GetSoundLength(Sound));
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Playing));
    EXPECT_EQ(4410u, m_Mixer.GetChannelPosition(Playing));
    const MixerChannel Nothing[] = { 0, Stopped, Ended, 0x12345 };
    for (MixerChannel Channel : Nothing)
    {
        EXPECT_FALSE(m_Mixer.IsChannelPlaying(Channel)) << Channel;
        m_Mixer.SetChannelVolume(Channel, 0.1f);
        m_Mixer.StopChannel(Channel);
    }
    m_Mixer.SetChannelVolume(Playing, 0.25f);
    m_Mixer.SetChannelPaused(Playing, true);
    EXPECT_EQ(0.25f, DeviceChannel(0).m_Volume);
    EXPECT_TRUE(m_Mixer.GetChannelPaused(Playing));
    EXPECT_EQ(1, m_Mixer.GetChannelsPlaying());

    const MixerChannel Later = m_Mixer.PlaySound(Sound, false);
    for (MixerChannel Earlier : { Playing, Stopped, Ended })
        EXPECT_NE(Earlier, Later);
    m_Mixer.SetChannelPan(Later, 0.5f);
    EXPECT_EQ(0.5f, DeviceChannel(1).m_Pan);
    EXPECT_EQ(0.0f, DeviceChannel(0).m_Pan);
    m_Mixer.ReleaseSound(Sound);
    EXPECT_TRUE(m_Log.m_Sounds.begin()->second.m_Released);
}

// A device that does not open is let go, the debug output says so once, and the silent mixer plays
// on for good: a channel started before ends on time, and sounds load and play after.
TEST_F(BackgroundDeviceMixerTest, FailedOpeningLeavesAWorkingSilentMixer)
{
    ReportCapture Reports;
    const MixerSound Sound = Load(MakeToneWav(0.3f, 440.0f, 0.5f));
    const MixerChannel Channel = m_Mixer.PlaySound(Sound, false);
    m_Mixer.Update(0.2f);
    Answer(false);
    EXPECT_FALSE(m_Mixer.IsOnDevice());
    EXPECT_TRUE(m_Log.m_Deleted);
    EXPECT_EQ("Audio: no sound device could be opened; the game runs without sound.\n", ReportCapture::s_Debug);

    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_EQ(200u, m_Mixer.GetChannelPosition(Channel));
    m_Mixer.Update(0.15f);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Channel));
    const MixerSound Later = Load(MakeToneWav(0.5f, 440.0f, 0.5f));
    const MixerChannel LaterChannel = m_Mixer.PlaySound(Later, true);
    m_Mixer.Update(1.0f);
    EXPECT_TRUE(m_Mixer.GetChannelPaused(LaterChannel));
    EXPECT_EQ(500u, m_Mixer.GetSoundLength(Later));
    EXPECT_EQ(std::vector<std::string>{ "Init" }, m_Log.m_Calls);
}

// A mixer destroyed while its device opens waits for the opening, then lets the device go without
// handing it anything; one never initialised lets it go unopened.
TEST(BackgroundDeviceMixer, DestroyedWhileOpeningWaitsThenReleases)
{
    SDeviceLog Log;
    std::promise<bool> Answer;
    BackgroundDeviceMixer* pMixer = new BackgroundDeviceMixer(new FakeDevice(Log, Answer.get_future().share()));
    ASSERT_TRUE(pMixer->Init(4));
    const std::vector<unsigned char> Bytes = MakeToneWav(0.5f, 440.0f, 0.5f);
    pMixer->PlaySound(pMixer->CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), false), false);
    std::thread Answerer([&Answer]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Answer.set_value(true);
    });
    delete pMixer;
    Answerer.join();
    EXPECT_TRUE(Log.m_InitReturned);
    EXPECT_TRUE(Log.m_Deleted);
    EXPECT_EQ(std::vector<std::string>{ "Init" }, Log.m_Calls);

    SDeviceLog Unopened;
    std::promise<bool> Never;
    delete new BackgroundDeviceMixer(new FakeDevice(Unopened, Never.get_future().share()));
    EXPECT_TRUE(Unopened.m_Deleted);
    EXPECT_TRUE(Unopened.m_Calls.empty());
}

// On a real sound device (an ALSA device whose mix is captured to a file), a tone started, panned
// right, before the device has opened, and held paused 50 ms in, is handed over paused at 50 ms, not
// from its start; released, it is heard on the right only. (The capture device takes samples far
// faster than real time, so a tone playing at the hand-over would be over before it could be asked
// where it is.) Where no such device opens, the case is skipped.
TEST(BackgroundDeviceMixerRealDevice, ToneStartedWhileOpeningIsHeardOnTheDevice)
{
    const std::string Capture = UseCaptureDevice("");

    {
        BackgroundDeviceMixer Mixer(new OpenALMixer(EMO_DeviceOnly));
        ASSERT_TRUE(Mixer.Init(4));
        const std::vector<unsigned char> Bytes = MakeToneWav(1.0f, 440.0f, 0.5f);
        const MixerChannel Channel = Mixer.PlaySound(Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), false), false);
        Mixer.SetChannelPan(Channel, 1.0f);
        Mixer.Update(0.05f);
        if (!Mixer.IsOpening())
            GTEST_SKIP() << "the device answered before the first update";
        Mixer.SetChannelPaused(Channel, true);
        for (int Frame = 0; Frame < 2000 && Mixer.IsOpening(); ++Frame)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Mixer.Update(0.005f);
        }
        if (!Mixer.IsOnDevice())
            GTEST_SKIP() << "no ALSA capture device could be opened here";
        ASSERT_TRUE(Mixer.IsChannelPlaying(Channel));
        EXPECT_TRUE(Mixer.GetChannelPaused(Channel));
        EXPECT_EQ(50u, Mixer.GetChannelPosition(Channel));
        Mixer.SetChannelPaused(Channel, false);
        PlayUntilEnded(Mixer, Channel);
    }

    ExpectHeardOnTheRightOnly(Capture);
}

// The wait run at exit returns only once every opening still running has answered.
TEST(BackgroundDeviceMixer, WaitForOpeningsWaitsForTheAnswer)
{
    SDeviceLog Log;
    std::promise<bool> Answer;
    BackgroundDeviceMixer Mixer(new FakeDevice(Log, Answer.get_future().share()));
    BackgroundDeviceMixer::WaitForOpenings();
    ASSERT_TRUE(Mixer.Init(4));
    std::thread Answerer([&Answer]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Answer.set_value(true);
    });
    BackgroundDeviceMixer::WaitForOpenings();
    EXPECT_TRUE(Log.m_InitReturned);
    Mixer.Update(0.0f);
    EXPECT_TRUE(Mixer.IsOnDevice());
    Answerer.join();
}

// A device that never answers holds the wait only for its bound (about a second): the process can
// still end. The device answers afterwards, so that the mixer can be destroyed.
TEST(BackgroundDeviceMixer, WaitForOpeningsGivesUpOnADeviceThatNeverAnswers)
{
    SDeviceLog Log;
    std::promise<bool> Answer;
    BackgroundDeviceMixer Mixer(new FakeDevice(Log, Answer.get_future().share()));
    ASSERT_TRUE(Mixer.Init(4));
    std::promise<void> Waited;
    std::thread Waiter([&Waited]() {
        BackgroundDeviceMixer::WaitForOpenings();
        Waited.set_value();
    });
    EXPECT_EQ(Waited.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "the wait at exit waited for the device without a bound";
    EXPECT_FALSE(Log.m_InitReturned);
    Answer.set_value(false);
    Waiter.join();
}

// A game that ends while its device is still opening (the game never destroys its mixer) waits for
// the opening as it exits, and closes the device: the process ends cleanly, and OpenAL has no device
// left open to complain about on standard error. The case runs this test program again as that game
// (a process of its own, which ends straight after Init); where no capture device opens there, it is
// skipped.
TEST(BackgroundDeviceMixerRealDevice, ProcessEndingWhileOpeningClosesTheDevice)
{
    static const char kRole[] = "QUARNIX_AUDIO_TESTS_END_WHILE_OPENING";
    if (getenv(kRole))
    {
        static std::string s_Capture = UseCaptureDevice("");
        // Registered first, so run last at exit: after the wait and after OpenAL's devices are closed.
        atexit([]() {
            if (!std::ifstream(s_Capture))
                fputs("no capture device\n", stderr);
        });
        static BackgroundDeviceMixer* s_pMixer = new BackgroundDeviceMixer(new OpenALMixer(EMO_DeviceOnly));
        s_pMixer->Init(4);
        exit(s_pMixer->IsOpening() ? 0 : 3);
    }

    const std::string Errors = TempPath("ending.txt");
    const std::string Filter = std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_suite()->name() +
                               "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fflush(stdout);
    fflush(stderr);
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0)
    {
        setenv(kRole, "1", 1);
        if (freopen("/dev/null", "w", stdout) && freopen(Errors.c_str(), "w", stderr))
            execl("/proc/self/exe", "/proc/self/exe", Filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int Status = 0;
    ASSERT_EQ(Child, waitpid(Child, &Status, 0));
    std::ifstream File(Errors);
    const std::string Said((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(Status)) << "signal " << WTERMSIG(Status) << "\n" << Said;
    EXPECT_EQ(0, WEXITSTATUS(Status)) << Said;
    if (Said == "no capture device\n")
        GTEST_SKIP() << "no ALSA capture device could be opened here";
    EXPECT_EQ("", Said);
}
