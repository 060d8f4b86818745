// mixerfactory -- the platform's mixer for an audio output: OpenAL Soft on POSIX, XAudio2 on Windows.
#pragma once

#include "iaudiosystem.h"
#include "mixer.h"

IMixer* CreatePlatformMixer(const SAudioOutput& Output);   // a new mixer (owned by the caller) sending its mix where Output says
