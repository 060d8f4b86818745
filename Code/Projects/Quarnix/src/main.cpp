// main -- the game's entry, the start-of-game reset and the frame.
#include "main.h"

#include "asciirenderer.h"
#include "camera.h"
#include "clock.h"
#include "content.h"
#include "draw.h"
#include "effects.h"
#include "enemies.h"
#include "entities.h"
#include "iaudiosystem.h"
#include "keyboard.h"
#include "keyscript.h"
#include "memoryconsole.h"
#include "options.h"
#include "platformmessagebox.h"
#include "platformscreen.h"
#include "platformsleep.h"
#include "platformthread.h"
#include "platformtimer.h"
#include "player.h"
#include "randomgenerator.h"
#include "replay.h"
#include "shots.h"
#include "simplestring.h"
#include "statedump.h"
#include "waves.h"

#include <cstdio>
#include <ctime>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const unsigned kKeyEscape = 27;
static const unsigned kKeyEnter = 13;
static const char kTitleLine[] = "Quarnix - hold the plain against the raiders";   // row 24, column 18
static_assert(sizeof(kTitleLine) - 1 == 44, "the title line fills 44 columns");
static const float kHeadlessDeltaTime = 1.0f / 60.0f;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
bool     g_Running = true;                  // cleared by Escape; while set, games follow one another
Keyboard g_Keyboard;                        // the polled keyboard, ticked once per frame
IAudioSystem* g_AudioSystem = nullptr;      // made at start-up, before the content; never destroyed

static MemoryConsole s_HeadlessConsole;     // the screen of a run without a terminal
static KeyScript     s_KeyScript;           // key states of --keys
static int           s_FrameNumber = 0;     // frames run so far; the first RunFrame is frame 1
static uint64_t      s_NextFrameCounter = 0;   // --fps: the timer count the next frame may start at

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
static bool StartPlatform(char* pError, unsigned ErrorSize);
static IAudioSystem* CreateGameAudioSystem();
static bool CanCreateFile(const char* pFileName);
static void DrawHud();
static void EndFrame();
static bool WriteScreenFile(const char* pFileName);

// A headless run has no one to ask: failed checks take the answer QUARNIX_ASSERT_ANSWER names.
static EMessageBoxResult AnswerHeadless(const char*, const char*)
{
    return PlatformDefaultAnswer();
}

int RunProgram(int ArgumentCount, char** ppArguments)
{
    char Error[512];
    if (ParseOptions(ArgumentCount, ppArguments, &g_Options, Error, sizeof(Error)) != EOR_Run)
    {
        fprintf(stderr, "quarnix: %s\n", Error);
        return 2;
    }
    if (g_Options.m_Help)
    {
        PrintUsage("quarnix");
        return 0;
    }
    if (g_Options.m_KeysFile && !s_KeyScript.LoadFile(g_Options.m_KeysFile, Error, sizeof(Error)))
    {
        fprintf(stderr, "quarnix: %s\n", Error);
        return 2;
    }
    if (!LoadReplay(&g_Options, Error, sizeof(Error)))
    {
        fprintf(stderr, "quarnix: %s\n", Error);
        return 2;
    }
    if (g_Options.m_AudioWavFile && !CanCreateFile(g_Options.m_AudioWavFile))
    {
        fprintf(stderr, "quarnix: cannot write the audio to '%s'\n", g_Options.m_AudioWavFile);
        return 2;
    }
    if (!StartPlatform(Error, sizeof(Error)))
    {
        fprintf(stderr, "quarnix: %s\n", Error);
        return 1;
    }

    const uint32_t Seed = g_Options.m_Seed >= 0 ? uint32_t(g_Options.m_Seed) : uint32_t(time(nullptr));
    SeedRandom(Seed);
    g_Renderer.Initialize();
    g_AudioSystem = CreateGameAudioSystem();
    if (!g_Options.m_Headless)
        PlatformScreenStartKeys();
    if (g_Options.m_KeysFile)
    {
        s_KeyScript.SetFallback(GetKeyStateSource());
        SetKeyStateSource(&s_KeyScript);
    }
    InitContent();
    if (!StartReplay(Seed, Error, sizeof(Error)))
    {
        PlatformScreenClose();
        fprintf(stderr, "quarnix: %s\n", Error);
        return 2;
    }
    while (g_Running)
    {
        StartGame();
        while (RunFrame())
        {
        }
    }

    PlatformScreenClose();
    if (g_Options.m_ScreenFile && !WriteScreenFile(g_Options.m_ScreenFile))
    {
        fprintf(stderr, "quarnix: cannot write the screen to '%s'\n", g_Options.m_ScreenFile);
        return 1;
    }
    if (g_Options.m_StateFile && !WriteStateFile(g_Options.m_StateFile, unsigned(s_FrameNumber)))
    {
        fprintf(stderr, "quarnix: cannot write the state to '%s'\n", g_Options.m_StateFile);
        return 1;
    }
    if (!FinishReplay(unsigned(s_FrameNumber), Error, sizeof(Error)))
    {
        fprintf(stderr, "quarnix: %s\n", Error);
        return 1;
    }
    return 0;
}

// The sound goes to the WAV file of --audio-wav, else to the sound device, or nowhere when headless.
static IAudioSystem* CreateGameAudioSystem()
{
    SAudioOutput Output;
    Output.m_Kind = g_Options.m_AudioWavFile ? EAO_WavFile : g_Options.m_Headless ? EAO_Silent : EAO_Device;
    Output.m_pWavFile = g_Options.m_AudioWavFile;
    return CreateAudioSystem(Output);
}

static bool CanCreateFile(const char* pFileName)
{
    FILE* pFile = fopen(pFileName, "wb");
    return pFile && fclose(pFile) == 0;
}

// Chooses where the picture, the keys and the check answers go: the terminal, or nowhere.
static bool StartPlatform(char* pError, unsigned ErrorSize)
{
    if (g_Options.m_DeltaTime > 0.0)
        g_Clock.SetFixedDeltaTime(float(g_Options.m_DeltaTime));
    if (g_Options.m_Headless)
    {
        if (g_Options.m_DeltaTime <= 0.0)
            g_Clock.SetFixedDeltaTime(kHeadlessDeltaTime);
        SetMessageBoxHandler(AnswerHeadless);
        PlatformSetStdConsoleOutput(&s_HeadlessConsole);
        return true;
    }
    return PlatformScreenOpen(pError, ErrorSize);
}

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
    ++s_FrameNumber;
    TickReplay();                                   // a replay gives the frame its recorded step and keys
    g_Clock.Tick();                                 // measure the frame
    const float DeltaTime = g_Clock.m_MachineDeltaTime;
    g_Keyboard.Tick(DeltaTime);                     // snapshot every key
    g_AudioSystem->Tick(DeltaTime, false);          // sounds follow the listener; finished ones go

    if (g_Keyboard.IsHigh(kKeyEscape))              // Escape ends the program at once
    {
        g_Running = false;
        return false;
    }
    if (g_Player.m_Dead && g_Keyboard.IsHigh(kKeyEnter))   // Enter while dead starts a new game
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
    PlatformYield();                                // rest of the time slice to other threads
    EndFrame();                                     // frame cap and frame limit of the command line
    return g_Running;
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

// The command line's frame cap and frame limit: the cap sleeps until the next frame's start, and
// a frame that ran late starts the schedule afresh rather than racing to catch up.
static void EndFrame()
{
    if (g_Options.m_Fps > 0)
    {
        const uint64_t FrameCounts = PlatformTimerFrequency() / uint64_t(g_Options.m_Fps);
        const uint64_t Now = PlatformTimerCounter();
        if (s_NextFrameCounter == 0 || Now > s_NextFrameCounter + FrameCounts)
            s_NextFrameCounter = Now;
        s_NextFrameCounter += FrameCounts;
        PlatformSleepUntil(s_NextFrameCounter);
    }
    if (g_Options.m_Frames > 0 && s_FrameNumber >= g_Options.m_Frames)
        g_Running = false;
}

// The last presented frame as text: 25 lines of the characters, an empty line, then 25 lines of
// the attributes as two lower-case hex digits per cell.
static bool WriteScreenFile(const char* pFileName)
{
    FILE* pFile = fopen(pFileName, "wb");
    if (!pFile)
        return false;
    const SCoord Size = g_Renderer.m_BufferSize;
    for (int Row = 0; Row < Size.Y; ++Row)
    {
        for (int Column = 0; Column < Size.X; ++Column)
        {
            unsigned Character = g_Renderer.m_Buffer[Row * Size.X + Column].m_Char & 0xFF;
            fputc(Character >= 32 && Character < 127 ? int(Character) : '?', pFile);
        }
        fputc('\n', pFile);
    }
    fputc('\n', pFile);
    for (int Row = 0; Row < Size.Y; ++Row)
    {
        for (int Column = 0; Column < Size.X; ++Column)
            fprintf(pFile, "%02x", g_Renderer.m_Buffer[Row * Size.X + Column].m_Attributes & 0xFF);
        fputc('\n', pFile);
    }
    return fclose(pFile) == 0;
}
