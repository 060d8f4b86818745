// game -- the game's shared globals, the start-of-game reset and the frame.
//
// Every game module includes this header for what the whole game shares: the running flag, the
// keyboard, the audio system and the frame count. The world itself (pools, single entities, wave
// state) is declared in entities.h; each module's own functions in its header.
#pragma once

#include "keyboard.h"

class IAudioSystem;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
extern bool          g_Running;       // cleared by Escape; while set, the program starts game after game
extern Keyboard      g_Keyboard;      // the polled keyboard, ticked first thing in every frame
extern IAudioSystem* g_AudioSystem;   // made once at start-up, never destroyed; every game sound goes through it
extern int           g_FrameNumber;   // frames begun so far; the first RunFrame is frame 1

//----------------------------------------------------------------------------------
// game.cpp
//----------------------------------------------------------------------------------
void StartGame();   // resets the world to the first wave
bool RunFrame();    // advances, draws and presents one frame; false ends the current game

//----------------------------------------------------------------------------------
// keypath.cpp
//----------------------------------------------------------------------------------
bool LoadKeyScript(const char* pFileName, char* pError, unsigned ErrorSize);   // --keys: a script whose keys are held beside the live ones
void TickKeys(float DeltaTime);                                                // the frame's keys, from the live source to the keyboard
