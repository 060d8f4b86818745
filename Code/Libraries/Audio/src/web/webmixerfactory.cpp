// webmixerfactory -- the browser's mixer: for now the silent mixer, which keeps every sound's time
// as a rendered mix would, so the game runs the same frames with or without sound.
#include "mixerfactory.h"

#include "silentmixer.h"

// The browser mixes in its own audio graph; nothing renders the mix in step with the frames.
bool CanWriteAudioWavFile()
{
    return false;
}

IMixer* CreatePlatformMixer(const SAudioOutput&)
{
    return new SilentMixer();
}
