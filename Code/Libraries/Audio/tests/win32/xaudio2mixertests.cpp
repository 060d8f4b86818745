// xaudio2mixertests -- the XAudio2 mixer: channel lifetimes when silent, and on a sound device when
// the machine has one (under Wine, an ALSA device; the device tests are skipped without one).
#include "audiotestsupport.h"
#include "xaudio2mixer.h"

#include <algorithm>
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
const float kStep = 1.0f / 60.0f;

// A mixer of the given output with eight voices and a half-second tone.
class XAudio2MixerTest : public ::testing::Test
{
protected:
    explicit XAudio2MixerTest(EAudioOutput Output = EAO_Silent) : m_Mixer(Output) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_Mixer.Init(8));
        m_Tone = Load(MakeToneWav(0.5f, 440.0f, 0.5f, 22050));
        ASSERT_NE(0u, m_Tone);
    }

    MixerSound Load(const std::vector<unsigned char>& Bytes, bool Looping = false)
    {
        return m_Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), Looping);
    }

    // A stream of the bytes, placed at an offset in a file of its own.
    MixerSound Stream(const char* pName, const std::vector<unsigned char>& Bytes, bool Looping)
    {
        std::vector<unsigned char> File(300 + Bytes.size(), 'p');
        std::copy(Bytes.begin(), Bytes.end(), File.begin() + 300);
        std::string Path = TempPath(pName);
        if (!WriteBytes(Path, File))
            return 0;
        return m_Mixer.CreateStreamSound(Path.c_str(), 300, unsigned(Bytes.size()), Looping);
    }

    void Run(float Seconds)
    {
        for (float Time = 0.0f; Time < Seconds - 0.0001f; Time += kStep)
            m_Mixer.Update(kStep);
    }

    XAudio2Mixer m_Mixer;
    MixerSound m_Tone = 0;
};

class XAudio2DeviceTest : public XAudio2MixerTest
{
protected:
    XAudio2DeviceTest() : XAudio2MixerTest(EAO_Device) {}

    void SetUp() override
    {
        XAudio2MixerTest::SetUp();
        if (m_Mixer.IsSilent())
            GTEST_SKIP() << "no sound device";
    }

    // Updates in real time until the channel ends; false if it has not within the time given.
    bool WaitForEnd(MixerChannel Channel, float Seconds)
    {
        for (DWORD Start = GetTickCount(); GetTickCount() - Start < DWORD(Seconds * 1000.0f);)
        {
            Sleep(10);
            m_Mixer.Update(0.01f);
            if (!m_Mixer.IsChannelPlaying(Channel))
                return true;
        }
        return false;
    }
};
}

// Silent, a sound plays for its length by the time Update is given, then ends and reads as finished.
TEST_F(XAudio2MixerTest, SilentSoundPlaysForItsLength)
{
    EXPECT_TRUE(m_Mixer.IsSilent());
    EXPECT_EQ(8, m_Mixer.GetNumVoices());
    EXPECT_EQ(500u, m_Mixer.GetSoundLength(m_Tone));
    MixerChannel Channel = m_Mixer.PlaySound(m_Tone, false);
    ASSERT_NE(0u, Channel);
    Run(0.25f);
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_NEAR(250.0, m_Mixer.GetChannelPosition(Channel), 2.0);
    EXPECT_EQ(1, m_Mixer.GetChannelsPlaying());
    Run(0.26f);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_EQ(0u, m_Mixer.GetChannelPosition(Channel));
    EXPECT_EQ(0, m_Mixer.GetChannelsPlaying());
}

// Paused, a channel holds its place however long Update runs, and goes on when released.
TEST_F(XAudio2MixerTest, PauseHoldsTheChannel)
{
    MixerChannel Channel = m_Mixer.PlaySound(m_Tone, true);
    EXPECT_TRUE(m_Mixer.GetChannelPaused(Channel));
    Run(1.0f);
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_EQ(0u, m_Mixer.GetChannelPosition(Channel));
    m_Mixer.SetChannelPaused(Channel, false);
    Run(0.1f);
    m_Mixer.SetChannelPaused(Channel, true);
    Run(1.0f);
    EXPECT_NEAR(100.0, m_Mixer.GetChannelPosition(Channel), 2.0);
    m_Mixer.SetChannelPaused(Channel, false);
    Run(0.41f);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Channel));
}

// Looping sounds and streams go round and never end by themselves; a stopped channel, or one whose
// voice was taken by a newer sound, reads as finished.
TEST_F(XAudio2MixerTest, LoopsAndEndedChannels)
{
    MixerSound Looping = Load(MakeToneWav(0.5f, 440.0f, 0.5f), true);
    MixerSound Streamed = Stream("loop.wav", MakeToneWav(0.5f, 440.0f, 0.5f), true);
    ASSERT_NE(0u, Streamed);
    EXPECT_EQ(500u, m_Mixer.GetSoundLength(Streamed));
    MixerChannel Sample = m_Mixer.PlaySound(Looping, false);
    MixerChannel Stream = m_Mixer.PlaySound(Streamed, false);
    Run(1.2f);
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Sample));
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Stream));
    EXPECT_NEAR(200.0, m_Mixer.GetChannelPosition(Stream), 2.0);
    m_Mixer.StopChannel(Sample);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Sample));

    // Eight voices: the ninth sound takes the voice that started longest ago (the stream).
    MixerChannel Newest = 0;
    for (int i = 0; i < 8; ++i)
        Newest = m_Mixer.PlaySound(m_Tone, false);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Stream));
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Newest));
    EXPECT_EQ(8, m_Mixer.GetChannelsPlaying());
    m_Mixer.ReleaseSound(m_Tone);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Newest));
    EXPECT_EQ(0, m_Mixer.GetChannelsPlaying());
}

// A channel in the reverb group sends to the reverb while the group has one; a released group or
// unit sends it straight out again.
TEST_F(XAudio2MixerTest, ReverbGroupRouting)
{
    MixerGroup Group = m_Mixer.CreateChannelGroup("Reverb");
    MixerDSP Reverb = m_Mixer.CreateReverbDSP();
    ASSERT_NE(0u, Group);
    ASSERT_NE(0u, Reverb);
    MixerChannel Channel = m_Mixer.PlaySound(m_Tone, false);
    m_Mixer.SetChannelGroup(Channel, Group);
    EXPECT_FALSE(m_Mixer.IsChannelInReverb(Channel));
    m_Mixer.AddGroupDSP(Group, Reverb);
    EXPECT_TRUE(m_Mixer.IsChannelInReverb(Channel));
    m_Mixer.ReleaseDSP(Reverb);
    EXPECT_FALSE(m_Mixer.IsChannelInReverb(Channel));
    MixerDSP Second = m_Mixer.CreateReverbDSP();
    m_Mixer.AddGroupDSP(Group, Second);
    EXPECT_TRUE(m_Mixer.IsChannelInReverb(Channel));
    m_Mixer.ReleaseChannelGroup(Group);
    EXPECT_FALSE(m_Mixer.IsChannelInReverb(Channel));
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
}

// A WAV capture is refused on Windows, saying so once, and the mixer runs silent with lifetimes kept.
TEST(XAudio2MixerOutput, WavCaptureIsRefusedAndSilent)
{
    ReportCapture Reports;
    XAudio2Mixer First(EAO_WavFile);
    XAudio2Mixer Second(EAO_WavFile);
    ASSERT_TRUE(First.Init(4));
    ASSERT_TRUE(Second.Init(4));
    EXPECT_TRUE(First.IsSilent());
    EXPECT_EQ("Audio: writing the mix to a WAV file is not available on Windows; the game runs without sound.\n",
              ReportCapture::s_Debug);
    std::vector<unsigned char> Wav = MakeToneWav(0.1f, 440.0f, 0.5f);
    MixerChannel Channel = First.PlaySound(First.CreateSampleSound(Wav.data(), unsigned(Wav.size()), false), false);
    First.Update(0.05f);
    EXPECT_TRUE(First.IsChannelPlaying(Channel));
    First.Update(0.06f);
    EXPECT_FALSE(First.IsChannelPlaying(Channel));
}

// On a device: a sample plays and ends after about its length, its position moving on meanwhile.
TEST_F(XAudio2DeviceTest, SampleEndsAfterItsLength)
{
    MixerChannel Channel = m_Mixer.PlaySound(m_Tone, false);
    m_Mixer.SetChannelPan(Channel, -0.5f);
    m_Mixer.SetChannelVolume(Channel, 0.8f);
    Sleep(100);
    m_Mixer.Update(0.1f);
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_GT(m_Mixer.GetChannelPosition(Channel), 0u);
    EXPECT_TRUE(WaitForEnd(Channel, 5.0f));
}

// On a device: a paused channel keeps its position; a looping stream keeps playing past its length.
TEST_F(XAudio2DeviceTest, PauseHoldsAndStreamLoops)
{
    MixerChannel Paused = m_Mixer.PlaySound(m_Tone, true);
    MixerSound Streamed = Stream("device-loop.wav", MakeToneWav(0.2f, 440.0f, 0.5f), true);
    MixerChannel Looping = m_Mixer.PlaySound(Streamed, false);
    for (int i = 0; i < 60; ++i)
    {
        Sleep(10);
        m_Mixer.Update(0.01f);
    }
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Paused));
    EXPECT_EQ(0u, m_Mixer.GetChannelPosition(Paused));
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Looping));
    EXPECT_LT(m_Mixer.GetChannelPosition(Looping), 200u);
    m_Mixer.SetChannelPaused(Paused, false);
    EXPECT_TRUE(WaitForEnd(Paused, 5.0f));
}

// On a device: a channel runs through the reverb submix and still ends.
TEST_F(XAudio2DeviceTest, ReverbGroupPlays)
{
    MixerGroup Group = m_Mixer.CreateChannelGroup("Reverb");
    MixerDSP Reverb = m_Mixer.CreateReverbDSP();
    m_Mixer.AddGroupDSP(Group, Reverb);
    m_Mixer.SetDSPParameter(Reverb, ERP_Room, -1000.0f);
    MixerChannel Channel = m_Mixer.PlaySound(m_Tone, false);
    m_Mixer.SetChannelGroup(Channel, Group);
    EXPECT_TRUE(m_Mixer.IsChannelInReverb(Channel));
    EXPECT_TRUE(WaitForEnd(Channel, 5.0f));
}
