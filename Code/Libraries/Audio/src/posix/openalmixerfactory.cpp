// openalmixerfactory -- the POSIX mixer: OpenAL Soft on the sound device or the loopback device, or
// the silent mixer when nobody listens.
#include "mixerfactory.h"

#include "backgrounddevicemixer.h"
#include "openalmixer.h"
#include "silentmixer.h"

// A WAV capture renders through the loopback device, in step with Update, and writes what it renders.
bool CanWriteAudioWavFile()
{
    return true;
}

// The device is opened in the background, so that the first frame does not wait for it; until it is
// ready, and for good when none opens, the game keeps time silently instead of rendering a mix that
// nobody hears.
IMixer* CreatePlatformMixer(const SAudioOutput& Output)
{
    if (Output.m_Kind == EAO_Device)
        return new BackgroundDeviceMixer(new OpenALMixer(EMO_DeviceOnly));
    if (Output.m_Kind == EAO_WavFile)
        return new OpenALMixer(EMO_Loopback, Output.m_pWavFile);
    return new SilentMixer();
}
