// openaldevicetests -- the OpenAL mixer on a real sound device: an ALSA device whose mix is captured
// to a file, under OpenAL Soft settings a player with headphones might have.
#include "audiotestsupport.h"
#include "capturedevice.h"
#include "openalmixer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The player's own settings say headphones, for which OpenAL Soft switches head-related filtering
// on unless the program asks otherwise; it would spread a sound panned hard right over both ears.
// The device's context asks for it off, as the loopback device's does, so the capture shows the
// tested law: a tone panned right is on the right and nearly nowhere on the left. (A player who
// forces it on in the settings with "hrtf = true" still gets it: OpenAL Soft lets that win.) OpenAL Soft reads its settings once per process, at its first use, so this
// case needs a process of its own (as CTest runs it); where the capture device cannot be made, it
// is skipped.
TEST(OpenALMixerRealDevice, PansAsTheLoopbackDeviceDoes)
{
    const std::string Capture = UseCaptureDevice("stereo-mode = headphones\n");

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
        PlayUntilEnded(Mixer, Channel);
    }

    ExpectHeardOnTheRightOnly(Capture);
}
