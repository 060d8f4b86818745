// game -- what the whole game shares: the keyboard and the audio system.
//
// Every world module includes this header for the services the whole game uses: the keyboard the
// player reads and the audio system every sound goes through. The world itself (pools and single
// entities) is declared in entities.h, the wave and power-up state in waves.h; each module's own
// functions in its header.
#pragma once

#include "keyboard.h"

class IAudioSystem;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
// The polled keyboard: the key path gives it each frame's keys before the world ticks.
extern Keyboard      g_Keyboard;
// Made once at start-up, never destroyed; every game sound goes through it.
extern IAudioSystem* g_AudioSystem;
