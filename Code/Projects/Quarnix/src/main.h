// main -- the game's entry, the start-of-game reset and the frame.
#pragma once

#include "keyboard.h"

class IAudioSystem;

int  RunProgram(int ArgumentCount, char** ppArguments);   // the whole program: start-up, games until Escape; returns the exit code
void StartGame();                                          // resets the world to the first wave
bool RunFrame();                                           // advances, draws and presents one frame; false ends the current game

extern bool          g_Running;       // cleared by Escape; while set, the program starts game after game
extern Keyboard      g_Keyboard;      // the polled keyboard, ticked first thing in every frame
extern IAudioSystem* g_AudioSystem;   // made once at start-up, never destroyed; every game sound goes through it
