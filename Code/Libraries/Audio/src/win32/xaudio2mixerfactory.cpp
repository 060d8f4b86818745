// xaudio2mixerfactory -- the Windows mixer: XAudio2 on the sound device, or silent.
#include "mixerfactory.h"

#include "xaudio2mixer.h"

IMixer* CreatePlatformMixer(const SAudioOutput& Output)
{
    return new XAudio2Mixer(Output.m_Kind);
}
