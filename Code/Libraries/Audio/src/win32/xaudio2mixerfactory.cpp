// xaudio2mixerfactory -- the Windows mixer: XAudio2 on the sound device, or silent.
#include "mixerfactory.h"

#include "xaudio2mixer.h"

// XAudio2 mixes on the device in real time; nothing here renders the mix in step with the frames.
bool CanWriteAudioWavFile()
{
    return false;
}

IMixer* CreatePlatformMixer(const SAudioOutput& Output)
{
    return new XAudio2Mixer(Output.m_Kind);
}
