// mixerfactory -- the platform's mixer for an audio output: OpenAL Soft on POSIX, XAudio2 on Windows;
// the silent mixer when no output opens.
#pragma once

#include "iaudiosystem.h"
#include "mixer.h"

IMixer* CreatePlatformMixer(const SAudioOutput& Output);   // a new mixer (owned by the caller) sending its mix where Output says
IMixer* OpenMixer(IMixer* pMixer, int MaxChannels);       // Init; a mixer whose output cannot open is deleted, and the silent mixer opened instead
