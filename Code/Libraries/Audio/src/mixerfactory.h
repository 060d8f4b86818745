// mixerfactory -- the one place that chooses the mixer for an audio output, and what stands in for
// a mixer that cannot play.
//
//   output     POSIX                                          Windows
//   device     the OpenAL device, opened in the background;   XAudio2 on the device; silent by its
//              the silent mixer until it opens, and for good  own clock when no device opens
//              when none does (backgrounddevicemixer.h)
//   WAV file   OpenAL's loopback device, rendered in step     XAudio2 silent: Windows mixes only
//              with Update and written to the file            in real time (CanWriteAudioWavFile)
//   silent     the silent mixer                               XAudio2 silent
//
// In the browser the device is WebAudio, through the graph mixer (graphmixer.h), which keeps the
// silent mixer's time; where there is no WebAudio (the program under Node) its Init fails and the
// silent mixer plays. A WAV file cannot be written there (CanWriteAudioWavFile); silent is silent.
//
// Whatever was chosen, a mixer whose Init fails is let go and the silent mixer opened in its place
// (OpenMixer), so sounds still play and end in time, unheard. The platform's creation lives beside
// its mixer: posix/openalmixerfactory.cpp, win32/xaudio2mixerfactory.cpp, web/webmixerfactory.cpp.
#pragma once

#include "iaudiosystem.h"
#include "mixer.h"

// The platform's mixer for Output, not yet opened; owned by the caller.
IMixer* CreatePlatformMixer(const SAudioOutput& Output);
// Init with MaxChannels voices; a mixer whose output cannot open is deleted, and the silent mixer
// opened and answered instead.
IMixer* OpenMixer(IMixer* pMixer, int MaxChannels);
