// resumingmixer -- a mixer that can also start a sound part-way through, so that a channel moved
// to it from another mixer goes on from where it was.
#pragma once

#include "mixer.h"

class IResumingMixer : public IMixer
{
public:
    // as PlaySound, StartFrame frames (at the sound's own rate) into the sound
    virtual MixerChannel PlaySoundFrom(MixerSound Sound, bool Paused,
                                       long long StartFrame) = 0;
};
