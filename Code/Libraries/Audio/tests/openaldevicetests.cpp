// openaldevicetests -- the OpenAL mixer on a real sound device: an ALSA device whose mix is captured
// to a file, under OpenAL Soft settings a player with headphones might have.
#include "audiotestsupport.h"
#include "openalmixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The energy (sum of squares) and the peak of one side of 16-bit stereo frames. A device that takes
// samples faster than real time fills the capture with silence around the tone, so the sides are
// compared by their whole energy, not by a mean.
struct SSide
{
    double m_Energy = 0.0;
    int    m_Peak = 0;
};

SSide Measure(const std::vector<int16_t>& Frames, int Channel)
{
    SSide Side;
    for (size_t i = size_t(Channel); i < Frames.size(); i += 2)
    {
        Side.m_Energy += double(Frames[i]) * double(Frames[i]);
        Side.m_Peak = std::max(Side.m_Peak, std::abs(int(Frames[i])));
    }
    return Side;
}

} // namespace

// The player's own settings say headphones, for which OpenAL Soft switches head-related filtering
// on unless the program asks otherwise; it would spread a sound panned hard right over both ears.
// The device's context asks for it off, as the loopback device's does, so the capture shows the
// tested law: a tone panned right is on the right and nearly nowhere on the left. (A player who
// forces it on in the settings with "hrtf = true" still gets it: OpenAL Soft lets that win.) OpenAL Soft reads its settings once per process, at its first use, so this
// case needs a process of its own (as CTest runs it); where the capture device cannot be made, it
// is skipped.
TEST(OpenALMixerRealDevice, PansAsTheLoopbackDeviceDoes)
{
    const std::string Capture = TempPath("capture.raw");
    const std::string Home = Capture.substr(0, Capture.rfind('/'));
    std::ofstream(Home + "/.asoundrc") << "pcm.!default { type file; slave.pcm \"null\"; file \"" << Capture
                                       << "\"; format \"raw\" }\n";
    std::ofstream(Home + "/player.conf") << "[general]\ndrivers = alsa\nstereo-mode = headphones\n"
                                            "sample-type = int16\nchannels = stereo\nfrequency = 44100\n"
                                            "[alsa]\ndevice = default\n";
    setenv("HOME", Home.c_str(), 1);
    setenv("ALSOFT_CONF", (Home + "/player.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "alsa", 1);

    {
        OpenALMixer Mixer(EMO_Device);
        ASSERT_TRUE(Mixer.Init(4));
        if (Mixer.IsLoopback())
            GTEST_SKIP() << "no ALSA capture device could be opened here (or OpenAL Soft had read other settings "
                            "already in this process)";
        std::vector<unsigned char> Bytes = MakeToneWav(1.0f, 440.0f, 0.5f);
        MixerSound Sound = Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), false);
        MixerChannel Channel = Mixer.PlaySound(Sound, true);
        Mixer.SetChannelPan(Channel, 1.0f);
        Mixer.SetChannelPaused(Channel, false);
        for (int Frame = 0; Frame < 90 && Mixer.IsChannelPlaying(Channel); ++Frame)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Mixer.Update(0.02f);
        }
    }

    std::ifstream File(Capture, std::ios::binary);
    std::vector<char> Raw((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    std::vector<int16_t> Frames(Raw.size() / sizeof(int16_t));
    memcpy(Frames.data(), Raw.data(), Frames.size() * sizeof(int16_t));
    const SSide Left = Measure(Frames, 0);
    const SSide Right = Measure(Frames, 1);
    ASSERT_GT(Right.m_Peak, 4000) << "the tone did not reach the capture (" << Raw.size() << " bytes)";
    const double LevelRatio = std::sqrt(Left.m_Energy / Right.m_Energy);
    EXPECT_LT(LevelRatio, 0.01) << "left peak " << Left.m_Peak << ", right peak " << Right.m_Peak;
}
