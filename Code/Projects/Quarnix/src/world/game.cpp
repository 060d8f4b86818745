// game -- the game's shared globals, the start-of-game reset and the frame.
#include "game.h"

#include "asciirenderer.h"
#include "camera.h"
#include "clock.h"
#include "draw.h"
#include "effects.h"
#include "enemies.h"
#include "entities.h"
#include "iaudiosystem.h"
#include "options.h"
#include "platformpause.h"
#include "platformthread.h"
#include "player.h"
#include "replay.h"
#include "shots.h"
#include "simplestring.h"
#include "waves.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const char kTitleLine[] = "Quarnix - hold the plain against the raiders";   // row 24, column 18
static_assert(sizeof(kTitleLine) - 1 == 44, "the title line fills 44 columns");

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
bool          g_Running = true;          // cleared by Escape; while set, games follow one another
Keyboard      g_Keyboard;                // the polled keyboard, ticked once per frame
IAudioSystem* g_AudioSystem = nullptr;   // made at start-up, before the content; never destroyed
int           g_FrameNumber = 0;         // frames begun so far

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
static void DrawHud();

void StartGame()
{
    g_WaveNumber = 1;
    SWave* pFirstWave = &g_Waves[0];                          // an empty wave table is reported here
    g_CurrentWave = g_Waves.Size() > 0 ? pFirstWave : nullptr;   // and then no wave runs at all
    StartCurrentWave();

    g_Player.m_Location = Vector(0.0f, 0.0f, 0.5f);
    g_Player.m_Dead = false;
    g_Player.m_Orientation = Vector(0.0f, 0.0f, 0.0f);
    g_Crack1.m_Dead = true;
    g_Crack2.m_Dead = true;
    g_HasSpread = false;
    g_HasPower = false;

    g_PUpHeal.m_Dead = true;
    g_PUpPower.m_Dead = true;
    g_PUpSpread.m_Dead = true;

    g_SpeedScale = 1.0f;
    ResetPools();
}

bool RunFrame()
{
    ++g_FrameNumber;
    TickReplay();                                   // a replay gives the frame its recorded step
    uint64_t PauseEnd;                              // stopped or held by a question since the last frame:
    if (PlatformTakePause(&PauseEnd) && g_FrameNumber > 1)   // the frame is measured from the pause's end
        g_Clock.ResumeFrom(PauseEnd);               // (the first frame counts all of start-up, questions too)
    g_Clock.Tick();                                 // measure the frame
    const float DeltaTime = g_Clock.m_MachineDeltaTime;
    TickKeys(DeltaTime);                            // the key path: live keys, script, replay, recording, keyboard
    g_AudioSystem->Tick(DeltaTime, false);          // sounds follow the listener; finished ones go

    if (g_Keyboard.IsHigh(EVK_Escape))              // Escape ends the program at once
    {
        g_Running = false;
        return false;
    }
    if (g_Player.m_Dead && g_Keyboard.IsHigh(EVK_Enter))   // Enter while dead starts a new game
        return false;

    TickWave(DeltaTime);                            // spawn enemies, advance waves
    TickPlayer(DeltaTime);                          // move, turn, fire, pick up
    TickShips(DeltaTime);                           // ships turn, fly and fire
    TickBosses(DeltaTime);                          // bosses likewise
    TickShots(DeltaTime);                           // shots fly and hit
    TickExplosions(DeltaTime);                      // debris flies
    TickSpawnEffects(DeltaTime);                    // spawn flashes age

    SetCameraMatrices();                            // view, then projection
    g_Renderer.Clear();                             // the picture starts blank
    DrawWorld();                                    // every entity, lowest layer first
    DrawHud();                                      // heads-up text over the world
    DrawRadar();                                    // radar over everything
    g_Renderer.Draw();                              // the frame goes to the screen
    if (!g_Options.m_Headless)                      // a headless run shows nothing: yielding only stretches it
        PlatformYield();                            // rest of the time slice to other threads
    return true;
}

// The heads-up text lines, in table order: the dead or alive rows, then the title line.
static void DrawHud()
{
    SimpleString WaveLine = SimpleString::PrintF("Wave: %d", g_WaveNumber);
    if (g_Player.m_Dead)
    {
        g_Renderer.DrawString("You have died!", 12, 33, 20);
        g_Renderer.DrawString(WaveLine.CStr(), 9, 36, 21);
        g_Renderer.DrawString("Press Esc to end or Enter to try again.", 76, 20, 22);
    }
    else
    {
        g_Renderer.DrawString("WASD/Arrow Keys: Move   Space: Fire", 9, 23, 20);
        g_Renderer.DrawString(WaveLine.CStr(), 9, 36, 21);
        g_Renderer.DrawString("POWER", g_HasPower ? 12 : 8, 16, 21);
        g_Renderer.DrawString("SPREAD", g_HasSpread ? 12 : 8, 59, 21);
        g_Renderer.DrawString("Press Esc to end.", 76, 32, 22);
    }
    g_Renderer.DrawString(kTitleLine, 7, 18, 24);
}

