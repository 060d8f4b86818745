// game -- what the whole game shares: the keyboard and the audio system.
#include "game.h"

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
Keyboard      g_Keyboard;
IAudioSystem* g_AudioSystem = nullptr;
