// openalmixerfactory -- the POSIX mixer: OpenAL Soft on the sound device, or the loopback device.
#include "mixerfactory.h"

#include "openalmixer.h"

// A WAV capture and a silent run both render through the loopback device, in step with Update; the
// capture also writes what it renders.
bool CanWriteAudioWavFile()
{
    return true;
}

IMixer* CreatePlatformMixer(const SAudioOutput& Output)
{
    if (Output.m_Kind == EAO_Device)
        return new OpenALMixer(EMO_Device);
    return new OpenALMixer(EMO_Loopback, Output.m_Kind == EAO_WavFile ? Output.m_pWavFile : nullptr);
}
