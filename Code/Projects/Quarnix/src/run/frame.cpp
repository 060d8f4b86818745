// frame -- the start of a game, and one frame of the run top to bottom.
//
// The world is advanced whole before anything is drawn, and the picture is drawn whole before it
// is presented. A frame that Escape or Enter ends does neither.
#include "frame.h"

#include "asciirenderer.h"
#include "camera.h"
#include "clock.h"
#include "draw.h"
#include "effects.h"
#include "enemies.h"
#include "engineassert.h"
#include "entities.h"
#include "game.h"
#include "gameresults.h"
#include "hud.h"
#include "iaudiosystem.h"
#include "keypath.h"
#include "options.h"
#include "overlays.h"
#include "platformpause.h"
#include "platformscreen.h"
#include "platformsleep.h"
#include "platformthread.h"
#include "platformtimer.h"
#include "player.h"
#include "playerkeys.h"
#include "radar.h"
#include "replay.h"
#include "shots.h"
#include "waves.h"
#include "wavetable.h"

//----------------------------------------------------------------------------------
// Global Variables Definition
//----------------------------------------------------------------------------------
bool g_Running = true;
int  g_FrameNumber = 0;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static bool     s_GameOver = true;         // the last game has ended: the next frame starts one
static uint64_t s_FrameDeadline = 0;       // the frame cap: the timer count the next frame is due
static bool     s_WokenEarly = false;      // a key has already started a frame before that deadline

//----------------------------------------------------------------------------------
// Start of a game
//----------------------------------------------------------------------------------
// Only the world is reset: the trees, the horizon, the camera, the keyboard, the clock and the
// audio system carry over from the previous game, as does the random sequence.
void StartGame()
{
    g_WaveNumber = 1;
    ASSERTDESC(g_Waves.Size() > 0, "The wave table is empty: no wave runs.");
    g_CurrentWave = g_Waves.Size() > 0 ? &g_Waves[0] : nullptr;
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

//----------------------------------------------------------------------------------
// Pace
//----------------------------------------------------------------------------------
// Frames are due at fixed steps of the timer, so the rate does not drift with the time each frame
// takes; a frame that ran more than a step late (a stall, a pause) starts the schedule afresh
// rather than racing to catch up. A key typed during the wait starts the next frame at once
// without moving the schedule; until the deadline after that the wait is a plain sleep, so input
// that nothing reads cannot make the loop spin. Where frames can start only at display refreshes
// (a browser page), a frame up to half a refresh before its deadline was the one due at it.
static void WaitForNextFrame(int FramesPerSecond)
{
    const uint64_t FrameCounts = PlatformTimerFrequency() / uint64_t(FramesPerSecond);
    const uint64_t Now = PlatformTimerCounter();
    if (s_FrameDeadline == 0 || Now > s_FrameDeadline + FrameCounts)
    {
        s_FrameDeadline = Now + FrameCounts;
        s_WokenEarly = false;
    }
    else if (Now + PlatformScreenFrameSlack() >= s_FrameDeadline)
    {
        s_FrameDeadline += FrameCounts;
        s_WokenEarly = false;
    }
    if (s_WokenEarly)
        PlatformSleepUntil(s_FrameDeadline);
    else
        s_WokenEarly = PlatformScreenWaitForInput(s_FrameDeadline);
}

//----------------------------------------------------------------------------------
// The frame
//----------------------------------------------------------------------------------
bool RunFrame()
{
    ++g_FrameNumber;
    TickReplay();                                   // a replay gives the frame its recorded step
    // Stopped or held by a question since the last frame: the frame is measured from the pause's
    // end (the first frame counts all of start-up, questions too).
    uint64_t PauseEnd;
    if (PlatformTakePause(&PauseEnd) && g_FrameNumber > 1)
        g_Clock.ResumeFrom(PauseEnd);
    g_Clock.Tick();                                 // measure the frame
    const float DeltaTime = g_Clock.m_MachineDeltaTime;
    TickKeys(DeltaTime);                            // the key path: live, script, replay, recording
    TickPlayerKeys();                               // help, pause, sound off, sight, redraw
    g_AudioSystem->Tick(DeltaTime, false);          // sounds follow the listener; finished ones go

    if (g_Keyboard.IsHigh(EVK_Escape))              // Escape ends the program at once
    {
        g_Running = false;
        return false;
    }
    // Enter while dead starts a new game; not while the game is held, where Enter closes the help.
    if (g_Player.m_Dead && !IsGameHeld() && g_Keyboard.IsHigh(EVK_Enter))
        return false;

    if (!IsGameHeld())                              // the help or a pause: the world takes no step
    {
        TickWave(DeltaTime);                        // spawn enemies, advance waves
        TickPlayer(DeltaTime);                      // move, turn, fire, pick up
        TickShips(DeltaTime);                       // ships turn, fly and fire
        TickBosses(DeltaTime);                      // bosses likewise
        TickShots(DeltaTime);                       // shots fly and hit
        TickExplosions(DeltaTime);                  // debris flies
        TickSpawnEffects(DeltaTime);                // spawn flashes age
        AddPlayedTime(DeltaTime);                   // the game's time played
    }

    FollowCockpit();                                // the eye takes the player's pose
    SetCameraMatrices();                            // view, then projection
    g_Renderer.Clear();                             // the picture starts blank
    DrawWorld();                                    // every entity, lowest layer first
    if (IsSightShown())
        DrawSight();                                // the aiming sight, under the text
    DrawHud();                                      // heads-up text over the world
    DrawRadar();                                    // radar over everything
    if (IsHelpShown())
        DrawHelp(GetKeyReading());                  // the help over the whole picture
    else if (IsPaused())
        DrawPauseLine();                            // paused, and how to go on
    g_Renderer.Draw();                              // the frame goes to the screen

    if (!g_Options.m_Headless)                      // a headless run shows nothing: no need
        PlatformYield();                            // rest of the time slice to other threads
    const int FramesPerSecond = FrameRateCap(g_Options);
    if (FramesPerSecond > 0)                        // the frame cap: --fps, else 60 in a terminal
        WaitForNextFrame(FramesPerSecond);
    if (g_Options.m_Frames > 0 && g_FrameNumber >= g_Options.m_Frames)
    {
        g_Running = false;                          // the frame limit (--frames) ends the program
        return false;
    }
    return true;
}

bool RunNextFrame()
{
    if (s_GameOver)                                 // games follow one another until Escape
        StartGame();
    s_GameOver = !RunFrame();
    if (s_GameOver)
        EndGameResult();                            // the game's wave, kills and time played
    return g_Running;
}
