// capturedevice -- a real sound device for the tests: ALSA's default device writing its samples to a
// file, and what reached it.
#include "capturedevice.h"

#include "audiotestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

std::string UseCaptureDevice(const std::string& GeneralSettings)
{
    const std::string Capture = TempPath("capture.raw");
    const std::string Home = Capture.substr(0, Capture.rfind('/'));
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a device is opened.
    std::ofstream(Home + "/.asoundrc") << "pcm.!default { type file; slave.pcm \"null\"; file \"" << Capture
                                       << "\"; format \"raw\" }\n";
    // GeneralSettings must be empty or end in a newline, because sample-type follows it directly
    // and would otherwise join its last line.
    std::ofstream(Home + "/player.conf") << "[general]\ndrivers = alsa\n" << GeneralSettings
                                         << "sample-type = int16\nchannels = stereo\nfrequency = 44100\n"
                                            "[alsa]\ndevice = default\n";
    setenv("HOME", Home.c_str(), 1);
    setenv("ALSOFT_CONF", (Home + "/player.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    return Capture;
}

std::vector<int16_t> ReadCapture(const std::string& Path)
{
    std::ifstream File(Path, std::ios::binary);
    std::vector<char> Raw((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    // Division drops an incomplete last sample: 7 bytes give 3 samples. A file that can't be
    // opened gives an empty vector.
    std::vector<int16_t> Frames(Raw.size() / sizeof(int16_t));
    memcpy(Frames.data(), Raw.data(), Frames.size() * sizeof(int16_t));
    return Frames;
}

SSide MeasureSide(const std::vector<int16_t>& Frames, int Channel)
{
    SSide Side;
    // Channel is 0 for left or 1 for right, the offset into each interleaved pair.
    for (size_t i = size_t(Channel); i < Frames.size(); i += 2)
    {
        Side.m_Energy += double(Frames[i]) * double(Frames[i]);
        // Widening to int first lets -32768 become 32768, which int16_t cannot hold.
        Side.m_Peak = std::max(Side.m_Peak, std::abs(int(Frames[i])));
    }
    return Side;
}

void PlayUntilEnded(IMixer& Mixer, MixerChannel Channel)
{
    // Reaching the limit returns silently, with the channel still playing.
    for (int Frame = 0; Frame < 90 && Mixer.IsChannelPlaying(Channel); ++Frame)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Mixer.Update(0.02f);
    }
}

void ExpectHeardOnTheRightOnly(const std::string& Capture)
{
    const std::vector<int16_t> Frames = ReadCapture(Capture);
    const SSide Left = MeasureSide(Frames, 0);
    const SSide Right = MeasureSide(Frames, 1);
    // Stopping here also keeps the division below from a zero energy.
    ASSERT_GT(Right.m_Peak, 4000) << "the tone did not reach the capture (" << Frames.size() << " samples)";
    // The root turns energy into an amplitude ratio, so 0.01 allows 0.0001 of the right side's
    // energy.
    EXPECT_LT(std::sqrt(Left.m_Energy / Right.m_Energy), 0.01) << "left peak " << Left.m_Peak << ", right peak "
                                                                << Right.m_Peak;
}
