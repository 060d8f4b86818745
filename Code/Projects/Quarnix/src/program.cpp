// program -- the process: the command line, the platform and audio chosen for the run, games until
// Escape, the frame cap, and the files written at the end.
#include "game.h"

#include "asciirenderer.h"
#include "clock.h"
#include "content.h"
#include "iaudiosystem.h"
#include "memoryconsole.h"
#include "options.h"
#include "platformmessagebox.h"
#include "platformscreen.h"
#include "platformsleep.h"
#include "platformtimer.h"
#include "randomgenerator.h"
#include "replay.h"
#include "statedump.h"

#include <cstdio>
#include <ctime>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const float kHeadlessDeltaTime = 1.0f / 60.0f;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static MemoryConsole s_HeadlessConsole;        // the screen of a run without a terminal
static uint64_t      s_FrameDeadline = 0;      // the frame cap: the timer count the next frame is due at
static bool          s_WokenEarly = false;     // a key has already started a frame before that deadline

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
static int RunProgram(int ArgumentCount, char** ppArguments);
static bool StartPlatform(char* pError, unsigned ErrorSize);
static IAudioSystem* CreateGameAudioSystem();
static bool CanCreateFile(const char* pFileName);
static bool EndFrame();
static void WaitForNextFrame(int FramesPerSecond);
static bool WriteScreenFile(const char* pFileName);

// A headless run has no one to ask: failed checks take the answer QUARNIX_ASSERT_ANSWER names.
static EMessageBoxResult AnswerHeadless(const char*, const char*)
{
    return PlatformDefaultAnswer();
}

int main(int ArgumentCount, char** ppArguments)
{
    return RunProgram(ArgumentCount, ppArguments);
}

static int RunProgram(int ArgumentCount, char** ppArguments)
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
    if (g_Options.m_KeysFile && !LoadKeyScript(g_Options.m_KeysFile, Error, sizeof(Error)))
    {
        fprintf(stderr, "quarnix: %s\n", Error);
        return 2;
    }
    if (!LoadReplay(&g_Options, Error, sizeof(Error)))
    {
        fprintf(stderr, "quarnix: %s\n", Error);
        return 2;
    }
    if (g_Options.m_AudioWavFile && !CanWriteAudioWavFile())
    {
        fprintf(stderr, "quarnix: --audio-wav is not available on this platform\n");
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
    SeedRandom(Seed);                            // one random sequence for the whole run
    g_Renderer.Initialize();                     // the 80 x 25 cells and the console they go to
    g_AudioSystem = CreateGameAudioSystem();     // the device, a WAV file, or nothing
    if (!g_Options.m_Headless)
        PlatformScreenStartKeys();               // the screen's keys become the live keys
    InitContent();                               // meshes, entities, waves, sound definitions
    if (!StartReplay(Seed, Error, sizeof(Error)))   // a replay checks it belongs to this content; --record opens
    {
        PlatformScreenClose();
        fprintf(stderr, "quarnix: %s\n", Error);
        return 2;
    }
    while (g_Running)                            // games follow one another until Escape
    {
        StartGame();
        while (RunFrame() && EndFrame())         // a frame, then the frame cap and the frame limit
        {
        }
    }

    PlatformScreenClose();
    if (g_Options.m_ScreenFile && !WriteScreenFile(g_Options.m_ScreenFile))
    {
        fprintf(stderr, "quarnix: cannot write the screen to '%s'\n", g_Options.m_ScreenFile);
        return 1;
    }
    if (g_Options.m_StateFile && !WriteStateFile(g_Options.m_StateFile, unsigned(g_FrameNumber)))
    {
        fprintf(stderr, "quarnix: cannot write the state to '%s'\n", g_Options.m_StateFile);
        return 1;
    }
    if (!FinishReplay(unsigned(g_FrameNumber), Error, sizeof(Error)))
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

// The frame cap (FrameRateCap: --fps, else 60 in a terminal game) and the frame limit. False once
// the frame limit is reached, which ends the program.
static bool EndFrame()
{
    const int FramesPerSecond = FrameRateCap(g_Options);
    if (FramesPerSecond > 0)
        WaitForNextFrame(FramesPerSecond);
    if (g_Options.m_Frames > 0 && g_FrameNumber >= g_Options.m_Frames)
        g_Running = false;
    return g_Running;
}

// Frames are due at fixed steps of the timer, so the rate does not drift with the time each frame
// takes; a frame that ran more than a step late (a stall, a pause) starts the schedule afresh
// rather than racing to catch up. A key typed during the wait starts the next frame at once
// without moving the schedule; until the deadline after that the wait is a plain sleep, so input
// that nothing reads cannot make the loop spin.
static void WaitForNextFrame(int FramesPerSecond)
{
    const uint64_t FrameCounts = PlatformTimerFrequency() / uint64_t(FramesPerSecond);
    const uint64_t Now = PlatformTimerCounter();
    if (s_FrameDeadline == 0 || Now > s_FrameDeadline + FrameCounts)
    {
        s_FrameDeadline = Now + FrameCounts;
        s_WokenEarly = false;
    }
    else if (Now >= s_FrameDeadline)
    {
        s_FrameDeadline += FrameCounts;
        s_WokenEarly = false;
    }
    if (s_WokenEarly)
        PlatformSleepUntil(s_FrameDeadline);
    else
        s_WokenEarly = PlatformScreenWaitForInput(s_FrameDeadline);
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
