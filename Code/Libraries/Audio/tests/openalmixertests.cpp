// openalmixertests -- the OpenAL mixer heard through the loopback device.
#include "audiotestsupport.h"
#include "openalmixer.h"
#include "platformdebugoutput.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
const float kStep = 1.0f / 60.0f;

// A loopback mixer whose whole output is kept.
class OpenALMixerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Mixer.Init(8));
        ASSERT_TRUE(m_Mixer.IsLoopback());
        m_Mixer.SetRenderCallback(SCapture::Append, &m_Capture);
    }

    MixerSound Load(const std::vector<unsigned char>& Bytes, bool Looping = false)
    {
        return m_Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), Looping);
    }

    void Run(float Seconds, float Step = kStep)
    {
        for (float Time = 0.0f; Time < Seconds - 0.0001f; Time += Step)
            m_Mixer.Update(Step);
    }

    OpenALMixer m_Mixer{ EMO_Loopback };
    SCapture m_Capture;
};
}

// A sound's length comes from its frame count and rate; it plays that long and then ends.
TEST_F(OpenALMixerTest, PlaysForTheSoundsLengthThenEnds)
{
    MixerSound Sound = Load(MakeToneWav(0.5f, 440.0f, 0.5f, 22050));
    ASSERT_NE(0u, Sound);
    EXPECT_EQ(500u, m_Mixer.GetSoundLength(Sound));

    MixerChannel Channel = m_Mixer.PlaySound(Sound, false);
    ASSERT_NE(0u, Channel);
    EXPECT_EQ(1, m_Mixer.GetChannelsPlaying());
    Run(0.25f);
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
    unsigned int Position = m_Mixer.GetChannelPosition(Channel);
    EXPECT_NEAR(250.0, Position, 2.0);
    Run(0.5f);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_EQ(0u, m_Mixer.GetChannelPosition(Channel));
    EXPECT_EQ(0, m_Mixer.GetChannelsPlaying());

    // The tone fills the first half second and nothing follows it.
    size_t Last = m_Capture.LastAudibleFrame(0.001f);
    EXPECT_NEAR(double(SecondsToFrames(0.5f)), double(Last), 64.0);
    EXPECT_GT(m_Capture.Rms(0, 0, SecondsToFrames(0.5f)), 0.1f);
}

// Rendering follows the time given to Update exactly, however it is split.
TEST_F(OpenALMixerTest, RendersExactlyTheElapsedTime)
{
    Run(1.0f, 1.0f / 60.0f);
    m_Mixer.Update(0.25f);
    m_Mixer.Update(-1.0f);
    m_Mixer.Update(NAN);
    EXPECT_EQ(SecondsToFrames(1.25f), m_Capture.NumFrames());
}

// A channel started paused stays silent at position 0 until released, and counts as playing.
TEST_F(OpenALMixerTest, PausedChannelWaitsUntilReleased)
{
    MixerSound Sound = Load(MakeToneWav(0.3f, 440.0f, 0.5f));
    MixerChannel Channel = m_Mixer.PlaySound(Sound, true);
    Run(0.5f);
    EXPECT_TRUE(m_Mixer.GetChannelPaused(Channel));
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_EQ(0u, m_Mixer.GetChannelPosition(Channel));
    EXPECT_EQ(1, m_Mixer.GetChannelsPlaying());
    EXPECT_EQ(0.0f, m_Capture.Peak(0, 0, m_Capture.NumFrames()));

    m_Mixer.SetChannelPaused(Channel, false);
    EXPECT_FALSE(m_Mixer.GetChannelPaused(Channel));
    Run(0.1f);
    EXPECT_GT(m_Capture.Rms(0, SecondsToFrames(0.52f), SecondsToFrames(0.6f)), 0.1f);

    // Pausing in the middle holds the position; releasing goes on from there.
    m_Mixer.SetChannelPaused(Channel, true);
    unsigned int Held = m_Mixer.GetChannelPosition(Channel);
    Run(0.5f);
    EXPECT_EQ(Held, m_Mixer.GetChannelPosition(Channel));
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
    m_Mixer.SetChannelPaused(Channel, false);
    Run(0.3f);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Channel));
}

// Gain scales the amplitude exactly; 0.5 halves the level.
TEST_F(OpenALMixerTest, VolumeScalesTheLevel)
{
    MixerSound Sound = Load(MakeToneWav(2.0f, 440.0f, 0.5f));
    MixerChannel Channel = m_Mixer.PlaySound(Sound, false);
    Run(0.5f);
    m_Mixer.SetChannelVolume(Channel, 0.5f);
    Run(0.5f);
    m_Mixer.SetChannelVolume(Channel, NAN);   // ignored: clamped to silence
    Run(0.5f);
    float Full = m_Capture.Rms(0, SecondsToFrames(0.1f), SecondsToFrames(0.5f));
    float Half = m_Capture.Rms(0, SecondsToFrames(0.6f), SecondsToFrames(1.0f));
    EXPECT_NEAR(0.5, Half / Full, 0.005);
    EXPECT_LT(m_Capture.Peak(0, SecondsToFrames(1.1f), SecondsToFrames(1.5f)), 1e-6f);
}

// Pan moves a mono sound between the sides; centred both sides are equal.
TEST_F(OpenALMixerTest, PanMovesTheSoundBetweenTheSides)
{
    struct SCase
    {
        float m_Pan;
        float m_MinRightOverLeft;
        float m_MaxRightOverLeft;
    };
    const SCase Cases[] = {
        { 0.0f, 0.99f, 1.01f },
        { 0.5f, 1.5f, 1000.0f },
        { -0.5f, 0.0f, 0.67f },
        { 1.0f, 100.0f, 1e30f },
        { -1.0f, 0.0f, 0.01f },
        { 7.0f, 100.0f, 1e30f },   // beyond the range: clamped to the right
    };
    MixerSound Sound = Load(MakeToneWav(10.0f, 440.0f, 0.5f));
    MixerChannel Channel = m_Mixer.PlaySound(Sound, false);
    for (const SCase& Case : Cases)
    {
        m_Mixer.SetChannelPan(Channel, Case.m_Pan);
        size_t Start = m_Capture.NumFrames() + SecondsToFrames(0.05f);
        Run(0.2f);
        float Left = m_Capture.Rms(0, Start, m_Capture.NumFrames());
        float Right = m_Capture.Rms(1, Start, m_Capture.NumFrames());
        float Ratio = Left > 0.0f ? Right / Left : 1e30f;
        EXPECT_GE(Ratio, Case.m_MinRightOverLeft) << "pan " << Case.m_Pan;
        EXPECT_LE(Ratio, Case.m_MaxRightOverLeft) << "pan " << Case.m_Pan;
    }
}

// Stop ends the channel at once and frees its voice; the old handle names nothing afterwards.
TEST_F(OpenALMixerTest, StopEndsTheChannel)
{
    MixerSound Sound = Load(MakeToneWav(1.0f, 440.0f, 0.5f));
    MixerChannel Channel = m_Mixer.PlaySound(Sound, false);
    Run(0.1f);
    m_Mixer.StopChannel(Channel);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_EQ(0, m_Mixer.GetChannelsPlaying());
    size_t Stopped = m_Capture.NumFrames();
    Run(0.2f);
    EXPECT_LT(m_Capture.Peak(0, Stopped + 64, m_Capture.NumFrames()), 1e-6f);

    // The voice is reused, and the stale handle does not reach the new channel.
    MixerChannel Next = m_Mixer.PlaySound(Sound, true);
    EXPECT_NE(Channel, Next);
    m_Mixer.SetChannelPaused(Channel, false);
    EXPECT_TRUE(m_Mixer.GetChannelPaused(Next));
}

// With every voice busy, a new channel takes the voice that started longest ago.
TEST_F(OpenALMixerTest, FullPoolTakesTheOldestVoice)
{
    OpenALMixer Mixer(EMO_Loopback);
    ASSERT_TRUE(Mixer.Init(2));
    EXPECT_EQ(2, Mixer.GetNumVoices());
    std::vector<unsigned char> Bytes = MakeToneWav(1.0f, 440.0f, 0.5f);
    MixerSound Sound = Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), false);
    MixerChannel First = Mixer.PlaySound(Sound, false);
    MixerChannel Second = Mixer.PlaySound(Sound, true);
    MixerChannel Third = Mixer.PlaySound(Sound, false);
    EXPECT_FALSE(Mixer.IsChannelPlaying(First));
    EXPECT_TRUE(Mixer.IsChannelPlaying(Second));
    EXPECT_TRUE(Mixer.IsChannelPlaying(Third));
    EXPECT_EQ(2, Mixer.GetChannelsPlaying());
}

// A looping sample goes on past its length; its position goes round.
TEST_F(OpenALMixerTest, LoopingSampleKeepsPlaying)
{
    MixerSound Sound = Load(MakeToneWav(0.2f, 440.0f, 0.5f), true);
    MixerChannel Channel = m_Mixer.PlaySound(Sound, false);
    Run(0.5f);
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_LT(m_Mixer.GetChannelPosition(Channel), 200u);
    EXPECT_GT(m_Capture.Rms(0, SecondsToFrames(0.4f), SecondsToFrames(0.5f)), 0.1f);
}

// Damaged or foreign files fail to load, cleanly; a file cut short plays what it has.
TEST_F(OpenALMixerTest, DamagedFilesFailCleanly)
{
    std::vector<std::string> Said;
    static std::vector<std::string>* s_pSaid = nullptr;
    s_pSaid = &Said;
    TextOutputHandler Previous = SetDebugOutputHandler([](const char* pText) { s_pSaid->push_back(pText); });

    std::vector<unsigned char> Good = MakeToneWav(0.4f, 440.0f, 0.5f);
    std::vector<unsigned char> HeaderOnly(Good.begin(), Good.begin() + 20);
    std::vector<unsigned char> Random;
    for (int i = 0; i < 1000; ++i)
        Random.push_back((unsigned char)(i * 7919 % 251));
    std::vector<unsigned char> ZeroChannels = Good;
    ZeroChannels[22] = 0;
    const std::vector<unsigned char> Failing[] = {
        {}, { 'R', 'I', 'F', 'F' }, HeaderOnly, Random, ZeroChannels,
        std::vector<unsigned char>(Good.begin(), Good.begin() + 44),   // a header and no samples
    };
    for (const std::vector<unsigned char>& Bytes : Failing)
    {
        MixerSound Sound = m_Mixer.CreateSampleSound(Bytes.empty() ? "" : (const char*)Bytes.data(), unsigned(Bytes.size()), false);
        EXPECT_EQ(0u, Sound) << Bytes.size() << " bytes";
        EXPECT_EQ(0u, m_Mixer.PlaySound(Sound, false));
    }
    EXPECT_EQ(5u, Said.size());   // the empty image is not even looked at

    std::vector<unsigned char> Half(Good.begin(), Good.begin() + 44 + (Good.size() - 44) / 2);
    MixerSound Sound = Load(Half);
    EXPECT_EQ(200u, m_Mixer.GetSoundLength(Sound));
    SetDebugOutputHandler(Previous);
}

namespace
{
// A tone file placed inside a larger file, after some unrelated bytes, as a package holds it.
struct SWindowFile
{
    std::string m_Path;
    unsigned int m_Offset;
    unsigned int m_Length;
};

SWindowFile MakeWindowFile(const char* pName, const std::vector<unsigned char>& Wav, unsigned int Offset)
{
    std::vector<unsigned char> Bytes(Offset, 0xAB);
    Bytes.insert(Bytes.end(), Wav.begin(), Wav.end());
    Bytes.insert(Bytes.end(), 3000, 0xCD);
    SWindowFile File = { TempPath(pName), Offset, unsigned(Wav.size()) };
    WriteBytes(File.m_Path, Bytes);
    return File;
}
}

// A stream read from a window of a file sounds exactly like the same file loaded whole, even
// when updated seldom; it ends on time.
TEST_F(OpenALMixerTest, StreamMatchesTheSampleExactly)
{
    std::vector<unsigned char> Wav = MakeToneWav(1.5f, 330.0f, 0.5f, 44100, 2);
    SWindowFile File = MakeWindowFile("window.bin", Wav, 4096);
    MixerSound Stream = m_Mixer.CreateStreamSound(File.m_Path.c_str(), File.m_Offset, File.m_Length, false);
    ASSERT_NE(0u, Stream);
    EXPECT_EQ(1500u, m_Mixer.GetSoundLength(Stream));
    MixerChannel Channel = m_Mixer.PlaySound(Stream, false);
    Run(1.0f, 1.0f / 30.0f);
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_NEAR(1000.0, m_Mixer.GetChannelPosition(Channel), 30.0);
    Run(0.7f, 1.0f / 30.0f);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Channel));
    std::vector<float> Streamed = m_Capture.m_Samples;

    m_Capture.m_Samples.clear();
    MixerSound Sample = Load(Wav);
    m_Mixer.PlaySound(Sample, false);
    Run(1.7f, 1.0f / 30.0f);
    ASSERT_EQ(Streamed.size(), m_Capture.m_Samples.size());
    EXPECT_TRUE(Streamed == m_Capture.m_Samples);
}

// A looping stream goes round without end; releasing the sound ends its channel.
TEST_F(OpenALMixerTest, LoopingStreamGoesRound)
{
    SWindowFile File = MakeWindowFile("loop.bin", MakeToneWav(0.3f, 440.0f, 0.5f), 100);
    MixerSound Stream = m_Mixer.CreateStreamSound(File.m_Path.c_str(), File.m_Offset, File.m_Length, true);
    MixerChannel Channel = m_Mixer.PlaySound(Stream, false);
    Run(1.0f);
    EXPECT_TRUE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_LT(m_Mixer.GetChannelPosition(Channel), 300u);
    EXPECT_GT(m_Capture.Rms(0, SecondsToFrames(0.8f), SecondsToFrames(1.0f)), 0.1f);
    m_Mixer.ReleaseSound(Stream);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Channel));
    EXPECT_EQ(0u, m_Mixer.GetSoundLength(Stream));
}

// A sample or a stream started part-way sounds exactly like the rest of the sound played from its
// beginning (once OpenAL has faded in a source started at an offset, against a click); held paused,
// it reads where it will begin, and it plays on from there to its end, or round again when looping.
TEST_F(OpenALMixerTest, StartsPartWayThrough)
{
    const size_t kFadeFrames = 1024;
    std::vector<short> Saw;
    for (int i = 0; i < 44100; ++i)
        Saw.push_back(short((i % 3001) * 10 - 15000));
    const std::vector<unsigned char> Wav = MakeWav(Saw, 44100, 1);
    const long long kStart = 17700;   // 401 ms: not a whole number of the saw's periods
    SWindowFile File = MakeWindowFile("from.bin", Wav, 512);
    const MixerSound Sounds[] = {
        Load(Wav),
        m_Mixer.CreateStreamSound(File.m_Path.c_str(), File.m_Offset, File.m_Length, false),
        Load(Wav, true),
    };
    for (MixerSound Sound : Sounds)
    {
        ASSERT_NE(0u, Sound);
        m_Capture.m_Samples.clear();
        MixerChannel Whole = m_Mixer.PlaySound(Sound, false);
        Run(1.0f, 1.0f / 30.0f);
        m_Mixer.StopChannel(Whole);
        const std::vector<float> Expected(m_Capture.m_Samples.begin() + 2 * kStart, m_Capture.m_Samples.end());

        MixerChannel Channel = m_Mixer.PlaySoundFrom(Sound, true, kStart);
        Run(0.1f);
        EXPECT_EQ(401u, m_Mixer.GetChannelPosition(Channel)) << Sound;
        m_Capture.m_Samples.clear();
        m_Mixer.SetChannelPaused(Channel, false);
        Run(0.3f, 1.0f / 30.0f);
        EXPECT_NEAR(701.0, m_Mixer.GetChannelPosition(Channel), 25.0) << Sound;
        Run(0.4f, 1.0f / 30.0f);
        EXPECT_EQ(Sound == Sounds[2], m_Mixer.IsChannelPlaying(Channel)) << Sound;
        ASSERT_GE(m_Capture.m_Samples.size(), Expected.size());
        EXPECT_TRUE(std::equal(Expected.begin() + 2 * kFadeFrames, Expected.end(), m_Capture.m_Samples.begin() + 2 * kFadeFrames))
            << Sound;
        m_Mixer.StopChannel(Channel);
    }
}

// A stream over a missing file, an empty window or bytes that are no sound fails to load.
TEST_F(OpenALMixerTest, BadStreamsFail)
{
    SWindowFile File = MakeWindowFile("junk.bin", std::vector<unsigned char>(500, 0x11), 10);
    TextOutputHandler Previous = SetDebugOutputHandler([](const char*) {});
    EXPECT_EQ(0u, m_Mixer.CreateStreamSound(TempPath("absent.wav").c_str(), 0, 100, false));
    EXPECT_EQ(0u, m_Mixer.CreateStreamSound(File.m_Path.c_str(), File.m_Offset, 0, false));
    EXPECT_EQ(0u, m_Mixer.CreateStreamSound(File.m_Path.c_str(), File.m_Offset, File.m_Length, false));
    SetDebugOutputHandler(Previous);
}

// The group's dry level scales its channels' untreated sound (-6 dB is half); a channel in the
// group leaves a reverberation tail after its sound ends, one outside leaves none.
TEST_F(OpenALMixerTest, ReverbGroupAddsATail)
{
    MixerGroup Group = m_Mixer.CreateChannelGroup("Reverb");
    MixerDSP Reverb = m_Mixer.CreateReverbDSP();
    ASSERT_NE(0u, Group);
    ASSERT_NE(0u, Reverb);
    m_Mixer.AddGroupDSP(Group, Reverb);
    MixerSound Burst = Load(MakeToneWav(0.1f, 500.0f, 0.8f));

    m_Mixer.SetDSPParameter(Reverb, ERP_DryLevel, -602.06f);
    MixerChannel Channel = m_Mixer.PlaySound(Burst, true);
    m_Mixer.SetChannelGroup(Channel, Group);
    m_Mixer.SetChannelPaused(Channel, false);
    Run(0.5f);
    float Wet = m_Capture.Peak(0, 0, SecondsToFrames(0.1f));
    m_Capture.m_Samples.clear();
    m_Mixer.PlaySound(Burst, false);
    Run(0.5f);
    float Dry = m_Capture.Peak(0, 0, SecondsToFrames(0.1f));
    EXPECT_NEAR(0.5, Wet / Dry, 0.005);

    m_Mixer.SetDSPParameter(Reverb, ERP_DryLevel, 0.0f);
    m_Mixer.SetDSPParameter(Reverb, ERP_Room, 0.0f);
    m_Mixer.SetDSPParameter(Reverb, ERP_DecayTime, 2.0f);
    Run(3.0f);   // what the quiet reverb still held dies away
    m_Capture.m_Samples.clear();
    m_Mixer.PlaySound(Burst, false);
    Run(1.0f);
    float DryTail = m_Capture.Rms(0, SecondsToFrames(0.2f), SecondsToFrames(0.6f));
    m_Capture.m_Samples.clear();
    Channel = m_Mixer.PlaySound(Burst, false);
    m_Mixer.SetChannelGroup(Channel, Group);
    Run(1.0f);
    float WetTail = m_Capture.Rms(0, SecondsToFrames(0.2f), SecondsToFrames(0.6f));
    EXPECT_LT(DryTail, 1e-5f);
    EXPECT_GT(WetTail, 0.005f);

    // Releasing the unit and the group leaves channels playing dry.
    m_Mixer.ReleaseDSP(Reverb);
    m_Mixer.ReleaseChannelGroup(Group);
    m_Mixer.SetDSPParameter(Reverb, ERP_Room, 0.0f);
    EXPECT_NE(0u, m_Mixer.PlaySound(Burst, false));
}

// Millibels become gains, percentages fractions, and every value lands inside OpenAL's range.
TEST(ReverbConversion, ConvertsAndClamps)
{
    const float Defaults[ERP_Count] = { 0, 0, 0, 0, 1.0f, 0.5f, -10000, 0.02f, 0, 0.04f, 100, 100, 5000 };
    SEFXReverb Reverb;
    ConvertReverbParameters(Defaults, Reverb);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_DryGain);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_Gain);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_GainHF);
    EXPECT_FLOAT_EQ(0.0f, Reverb.m_RoomRolloffFactor);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_DecayTime);
    EXPECT_FLOAT_EQ(0.5f, Reverb.m_DecayHFRatio);
    EXPECT_NEAR(1e-5, Reverb.m_ReflectionsGain, 1e-9);
    EXPECT_FLOAT_EQ(0.02f, Reverb.m_ReflectionsDelay);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_LateReverbGain);
    EXPECT_FLOAT_EQ(0.04f, Reverb.m_LateReverbDelay);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_Diffusion);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_Density);
    EXPECT_FLOAT_EQ(5000.0f, Reverb.m_HFReference);

    const float Typical[ERP_Count] = { -2000, -1000, -600, 0, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 50, 25, 5000 };
    ConvertReverbParameters(Typical, Reverb);
    EXPECT_FLOAT_EQ(0.1f, Reverb.m_DryGain);
    EXPECT_NEAR(0.316228, Reverb.m_Gain, 1e-5);
    EXPECT_NEAR(0.501187, Reverb.m_GainHF, 1e-5);
    EXPECT_NEAR(0.0500035, Reverb.m_ReflectionsGain, 1e-6);
    EXPECT_NEAR(1.258925, Reverb.m_LateReverbGain, 1e-5);
    EXPECT_FLOAT_EQ(0.5f, Reverb.m_Diffusion);
    EXPECT_FLOAT_EQ(0.25f, Reverb.m_Density);

    const float Beyond[ERP_Count] = { 500, 500, 500, 20, 50, 5, 1500, 1, 3000, 1, 300, -5, 20 };
    ConvertReverbParameters(Beyond, Reverb);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_DryGain);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_Gain);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_GainHF);
    EXPECT_FLOAT_EQ(10.0f, Reverb.m_RoomRolloffFactor);
    EXPECT_FLOAT_EQ(20.0f, Reverb.m_DecayTime);
    EXPECT_FLOAT_EQ(2.0f, Reverb.m_DecayHFRatio);
    EXPECT_FLOAT_EQ(3.16f, Reverb.m_ReflectionsGain);
    EXPECT_FLOAT_EQ(0.3f, Reverb.m_ReflectionsDelay);
    EXPECT_FLOAT_EQ(10.0f, Reverb.m_LateReverbGain);
    EXPECT_FLOAT_EQ(0.1f, Reverb.m_LateReverbDelay);
    EXPECT_FLOAT_EQ(1.0f, Reverb.m_Diffusion);
    EXPECT_FLOAT_EQ(0.0f, Reverb.m_Density);
    EXPECT_FLOAT_EQ(1000.0f, Reverb.m_HFReference);

    float NotANumber[ERP_Count];
    for (float& Value : NotANumber)
        Value = NAN;
    ConvertReverbParameters(NotANumber, Reverb);
    EXPECT_FLOAT_EQ(0.1f, Reverb.m_DecayTime);
    EXPECT_FLOAT_EQ(0.0f, Reverb.m_Gain);
    EXPECT_FLOAT_EQ(1000.0f, Reverb.m_HFReference);
}

// Without a sound device the mixer says so once on the debug output, not on standard error, and
// plays on through the loopback device so that channels still end on time.
TEST(OpenALMixerDevice, FallsBackToTheLoopbackDeviceQuietly)
{
    static std::string s_Said;
    TextOutputHandler Previous = SetDebugOutputHandler([](const char* pText) { s_Said += pText; });
    std::string ErrorPath = TempPath("stderr.txt");
    fflush(stderr);
    int SavedError = dup(STDERR_FILENO);
    int ErrorFile = open(ErrorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(ErrorFile, STDERR_FILENO);
    close(ErrorFile);

    OpenALMixer First(EMO_Device);
    ASSERT_TRUE(First.Init(4));
    OpenALMixer Second(EMO_Device);
    ASSERT_TRUE(Second.Init(4));

    fflush(stderr);
    dup2(SavedError, STDERR_FILENO);
    close(SavedError);
    SetDebugOutputHandler(Previous);
    FILE* pErrors = fopen(ErrorPath.c_str(), "rb");
    ASSERT_NE(nullptr, pErrors);
    fseek(pErrors, 0, SEEK_END);
    EXPECT_EQ(0L, ftell(pErrors));
    fclose(pErrors);

    EXPECT_TRUE(First.IsLoopback());
    EXPECT_EQ("Audio: no sound device could be opened; the game runs without sound.\n", s_Said);
    std::vector<unsigned char> Bytes = MakeToneWav(0.3f, 440.0f, 0.5f);
    MixerSound Sound = First.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), false);
    MixerChannel Channel = First.PlaySound(Sound, false);
    First.Update(0.25f);
    EXPECT_TRUE(First.IsChannelPlaying(Channel));
    First.Update(0.1f);
    EXPECT_FALSE(First.IsChannelPlaying(Channel));
}

// The mix can go to a WAV file: 16-bit stereo at 44.1 kHz, exactly as long as the time rendered,
// with a true header even before the file is closed.
TEST(OpenALMixerWav, WritesTheMixToAFile)
{
    std::string Path = TempPath("mix.wav");
    OpenALMixer Mixer(EMO_Loopback);
    ASSERT_TRUE(Mixer.Init(4));
    ASSERT_TRUE(Mixer.OpenWavFile(Path.c_str()));
    EXPECT_FALSE(Mixer.OpenWavFile(Path.c_str()));
    std::vector<unsigned char> Bytes = MakeToneWav(0.2f, 440.0f, 0.5f);
    MixerSound Sound = Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), false);
    Mixer.PlaySound(Sound, false);
    for (int i = 0; i < 30; ++i)
        Mixer.Update(1.0f / 60.0f);

    SF_INFO Info = {};
    SNDFILE* pFile = sf_open(Path.c_str(), SFM_READ, &Info);
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(44100, Info.samplerate);
    EXPECT_EQ(2, Info.channels);
    EXPECT_EQ(SF_FORMAT_WAV | SF_FORMAT_PCM_16, Info.format);
    EXPECT_EQ(sf_count_t(SecondsToFrames(0.5f)), Info.frames);
    std::vector<short> Samples(size_t(Info.frames) * 2);
    sf_readf_short(pFile, Samples.data(), Info.frames);
    sf_close(pFile);
    int Peak = 0;
    for (size_t i = 0; i < SecondsToFrames(0.2f) * 2; ++i)
        Peak = std::max(Peak, std::abs(int(Samples[i])));
    EXPECT_GT(Peak, 8000);
}
