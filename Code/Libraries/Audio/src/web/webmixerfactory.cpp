// webmixerfactory -- the browser's mixer: the graph mixer on WebAudio, or silent.
#include "mixerfactory.h"

#include "graphmixer.h"
#include "silentmixer.h"
#include "webaudiograph.h"

// WebAudio mixes in the browser's own time; nothing renders the mix in step with the frames.
bool CanWriteAudioWavFile()
{
    return false;
}

// Where the browser has no WebAudio (the program under Node), the graph does not open and the
// silent mixer takes its place (OpenMixer).
IMixer* CreatePlatformMixer(const SAudioOutput& Output)
{
    if (Output.m_Kind == EAO_Device)
        return new GraphMixer(new WebAudioGraph());
    return new SilentMixer();
}
