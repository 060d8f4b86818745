// silentmixertests -- the silent mixer answers every query as the loopback device's rendered mix
// does, update after update, for sounds of other rates, looping, paused and streamed ones.
#include "audiotestsupport.h"
#include "openalmixer.h"
#include "mixerfactory.h"
#include "silentmixer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// One way of playing a sound, run through both mixers.
struct SPlayCase
{
    const char* m_Name;
    float m_Seconds;        // the sound's length
    int m_SampleRate;
    int m_NumChannels;
    bool m_Looping;
    bool m_Stream;
    int m_PauseAt;          // update at which the channel is held paused (-1: never)
    int m_ResumeAt;         // update at which it plays on
    int m_ReplayAt;         // update at which the sound is started again (-1: never)
};

// What a mixer answers about its channels after every update.
std::vector<std::string> Trace(IMixer& Mixer, const SPlayCase& Case)
{
    EXPECT_TRUE(Mixer.Init(4));
    std::vector<unsigned char> Bytes = MakeToneWav(Case.m_Seconds, 440.0f, 0.5f, Case.m_SampleRate, Case.m_NumChannels);
    MixerSound Sound = 0;
    if (Case.m_Stream)
    {
        const std::string Path = TempPath((std::string(Case.m_Name) + ".wav").c_str());
        EXPECT_TRUE(WriteBytes(Path, Bytes));
        Sound = Mixer.CreateStreamSound(Path.c_str(), 0, unsigned(Bytes.size()), Case.m_Looping);
    }
    else
    {
        Sound = Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), Case.m_Looping);
    }
    EXPECT_NE(0u, Sound);
    std::vector<std::string> Lines;
    Lines.push_back("length " + std::to_string(Mixer.GetSoundLength(Sound)));
    MixerChannel First = Mixer.PlaySound(Sound, false);
    MixerChannel Second = 0;
    for (int Update = 0; Update < 150; ++Update)
    {
        if (Update == Case.m_PauseAt)
            Mixer.SetChannelPaused(First, true);
        if (Update == Case.m_ResumeAt)
            Mixer.SetChannelPaused(First, false);
        if (Update == Case.m_ReplayAt)
            Second = Mixer.PlaySound(Sound, false);
        Mixer.Update(1.0f / 60.0f);
        Lines.push_back(std::to_string(Update) + ": " + std::to_string(Mixer.IsChannelPlaying(First)) + " " +
                        std::to_string(Mixer.GetChannelPaused(First)) + " " + std::to_string(Mixer.GetChannelPosition(First)) +
                        " / " + std::to_string(Mixer.IsChannelPlaying(Second)) + " " + std::to_string(Mixer.GetChannelPosition(Second)) +
                        " busy " + std::to_string(Mixer.GetChannelsPlaying()));
    }
    return Lines;
}

const SPlayCase kCases[] = {
    { "plain", 0.5f, 44100, 1, false, false, -1, -1, -1 },
    { "rate22050", 0.7f, 22050, 1, false, false, -1, -1, -1 },
    { "rate48000", 0.3f, 48000, 2, false, false, -1, -1, 40 },
    { "rate11025", 0.25f, 11025, 1, false, false, -1, -1, -1 },
    { "paused", 0.5f, 44100, 1, false, false, 10, 40, -1 },
    { "looping", 0.3f, 32000, 1, true, false, 50, 55, -1 },
    { "stream", 0.6f, 44100, 1, false, true, 5, 20, -1 },
    { "streamagain", 0.4f, 22050, 2, false, true, -1, -1, 12 },
    { "streamlooping", 0.2f, 44100, 1, true, true, -1, -1, -1 },
};
}

// Every case gives the same lengths, states and positions after every update.
TEST(SilentMixer, AnswersAsTheRenderedMix)
{
    for (const SPlayCase& Case : kCases)
    {
        OpenALMixer Rendered(EMO_Loopback);
        SilentMixer Silent;
        EXPECT_EQ(Trace(Rendered, Case), Trace(Silent, Case)) << Case.m_Name;
    }
}

// Without a device to open, the device-only mixer fails, and the fallback opens the silent mixer.
TEST(SilentMixer, TakesOverWhenNoOutputOpens)
{
    struct SNoOutput : SilentMixer
    {
        bool Init(int) override { return false; }
    };
    IMixer* pMixer = OpenMixer(new SNoOutput(), 4);
    ASSERT_NE(nullptr, dynamic_cast<SilentMixer*>(pMixer));
    EXPECT_EQ(nullptr, dynamic_cast<SNoOutput*>(pMixer));
    std::vector<unsigned char> Bytes = MakeToneWav(0.1f, 440.0f, 0.5f);
    EXPECT_NE(0u, pMixer->PlaySound(pMixer->CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), false), false));
    delete pMixer;
}
