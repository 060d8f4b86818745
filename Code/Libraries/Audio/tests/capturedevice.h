// capturedevice -- a real sound device for the tests: ALSA's default device writing its samples to a
// file, and what reached it.
#pragma once

#include "mixer.h"

#include <cstdint>
#include <string>
#include <vector>

// A sound device that opens anywhere: ALSA's default device, set by a .asoundrc in a home folder in
// the scratch directory, writes raw 16-bit stereo to a file, and OpenAL Soft is sent to it with
// these lines added to its [general] settings. Answers the capture file's name. OpenAL Soft reads its
// settings once per process, at its first use: a case using this needs a process of its own.
std::string UseCaptureDevice(const std::string& GeneralSettings);
// the capture's samples, left and right interleaved
std::vector<int16_t> ReadCapture(const std::string& Path);

// The energy (sum of squares) and the peak of one side of 16-bit stereo frames. A device that takes
// samples faster than real time fills a capture with silence around the sound, so sides are compared
// by their whole energy, not by a mean.
struct SSide
{
    double m_Energy = 0.0;
    int    m_Peak = 0;
};

SSide MeasureSide(const std::vector<int16_t>& Frames, int Channel);

// updates the mixer every 20 ms while the channel plays, at most 1.8 s
void PlayUntilEnded(IMixer& Mixer, MixerChannel Channel);
// the capture holds a tone, its left side under 1% of its right
void ExpectHeardOnTheRightOnly(const std::string& Capture);
