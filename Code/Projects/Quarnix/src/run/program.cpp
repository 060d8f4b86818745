// program -- the process: the command line, where the sounds are looked for, the platform and audio
// chosen for the run, frames until the run ends (frame.cpp), and the files written at the end.
//
// The build names the version, the build type, the platform and the install layout's data folders
// (QUARNIX_VERSION, QUARNIX_BUILD_TYPE, QUARNIX_PLATFORM, QUARNIX_DATA_FROM_PROGRAM and
// QUARNIX_INSTALLED_DATA_DIR, in Code/Projects/Quarnix/CMakeLists.txt).
#include "asciirenderer.h"
#include "clock.h"
#include "content.h"
#include "frame.h"
#include "game.h"
#include "gamedata.h"
#include "gameresults.h"
#include "keypath.h"
#include "iaudiosystem.h"
#include "memoryconsole.h"
#include "options.h"
#include "platformdebugoutput.h"
#include "platformfiles.h"
#include "platformmessagebox.h"
#include "platformprogram.h"
#include "platformscreen.h"
#include "playerkeys.h"
#include "playersettings.h"
#include "randomgenerator.h"
#include "replay.h"
#include "screenfile.h"
#include "statedump.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const float kHeadlessDeltaTime = 1.0f / 60.0f;

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
static MemoryConsole   s_HeadlessConsole;      // the screen of a run without a terminal
static SPlayerSettings s_PlayerSettings;       // the player's settings, read once the run starts

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
static int RunProgram(int ArgumentCount, char** ppArguments);
static void FindGameData();
static bool StartPlatform(char* pError, unsigned ErrorSize);
static IAudioSystem* CreateGameAudioSystem();
static bool CheckNoSharedFile(char* pError, unsigned ErrorSize);
static void WriteCheckpointState();
static bool RunProgramFrame();
static int EndProgram();
static bool WriteOutputFiles();
static void ReportError(const char* pFormat, ...);
static int EndPrinting(const char* pWhat);

// A headless run has no one to ask: failed checks take the answer QUARNIX_ASSERT_ANSWER names.
static EMessageBoxResult AnswerHeadless(const char*, const char*)
{
    return PlatformDefaultAnswer();
}

int main(int ArgumentCount, char** ppArguments)
{
    PlatformOpenStandardFiles();   // before any file is opened, so none takes descriptor 0, 1 or 2
    PlatformFailWritesWithoutSignals();
    return RunProgram(ArgumentCount, ppArguments);
}

static int RunProgram(int ArgumentCount, char** ppArguments)
{
    char Error[512];
    if (ParseOptions(ArgumentCount, ppArguments, &g_Options, Error, sizeof(Error)) != EOR_Run)
    {
        ReportError("%s", Error);
        return EES_BadCommandLine;
    }
    if (g_Options.m_Help || g_Options.m_HelpAll)
    {
        PrintUsage("quarnix", g_Options.m_HelpAll);
        return EndPrinting("the options");
    }
    if (g_Options.m_Version)
    {
        printf("quarnix %s (%s, %s)\n", QUARNIX_VERSION, QUARNIX_BUILD_TYPE, QUARNIX_PLATFORM);
        return EndPrinting("the version");
    }
    if (g_Options.m_StateEvery > 0 && !g_Options.m_StateFile)
    {
        ReportError("--state-every needs --state FILE, the name its states are written beside");
        return EES_BadCommandLine;
    }
    if (!CheckNoSharedFile(Error, sizeof(Error)))
    {
        ReportError("%s", Error);
        return EES_BadCommandLine;
    }
    if (g_Options.m_KeysFile && !LoadKeyScript(g_Options.m_KeysFile, Error, sizeof(Error)))
    {
        ReportError("%s", Error);
        return EES_BadCommandLine;
    }
    if (!LoadReplay(&g_Options, Error, sizeof(Error)))
    {
        ReportError("%s", Error);
        return EES_BadCommandLine;
    }
    if (g_Options.m_AudioWavFile && !CanWriteAudioWavFile())
    {
        ReportError("--audio-wav is not available on this platform");
        return EES_BadCommandLine;
    }
    if (g_Options.m_AudioWavFile && !PlatformCheckOutputFile(g_Options.m_AudioWavFile, Error, sizeof(Error)))
    {
        ReportError("cannot write the audio to '%s': %s", g_Options.m_AudioWavFile, Error);
        return EES_BadCommandLine;
    }
    FindGameData();
    if (!StartPlatform(Error, sizeof(Error)))
    {
        ReportError("%s", Error);
        return EES_Failure;
    }

    const uint32_t Seed = g_Options.m_Seed >= 0 ? uint32_t(g_Options.m_Seed) : uint32_t(time(nullptr));
    SeedRandom(Seed);                            // one random sequence for the whole run
    g_Renderer.Initialize();                     // the 80 x 25 cells and the console they go to
    InitContent();                               // meshes, entities, waves, sound definitions
    // A replay checks it belongs to this content; --record opens.
    if (!StartReplay(Seed, Error, sizeof(Error)))
    {
        PlatformScreenClose();
        ReportError("%s", Error);
        return EES_BadCommandLine;
    }
    // The device, a WAV file, or nothing: only for a run that starts.
    g_AudioSystem = CreateGameAudioSystem();
    s_PlayerSettings = ReadPlayerSettings();
    StartPlayerKeys(s_PlayerSettings);           // the sight and the volume the player asked for
    if (!g_Options.m_Headless)
        PlatformScreenStartKeys();               // the screen's keys become the live keys
    // Games follow one another until Escape or the frame limit; the platform turns the frames.
    return PlatformScreenRunFrames(RunProgramFrame, EndProgram);
}

// One frame of the run, then the state after it where --state-every asks for it.
static bool RunProgramFrame()
{
    if (!RunNextFrame())
        return false;
    WriteCheckpointState();                      // --state-every: the state after every Nth frame
    return true;
}

// The screen given back and the files of the end written: the run's exit status.
static int EndProgram()
{
    PlatformScreenClose();
    const bool Written = WriteOutputFiles();
    ShowGameResults(s_PlayerSettings.m_KeepScores);   // the result and the best so far
    return Written ? EES_Success : EES_Failure;
}

// A long run's state along the way, from the one run (FILE.FRAME beside --state's FILE). A failed
// write is reported and the run goes on: the state at the end is still written.
static void WriteCheckpointState()
{
    if (g_Options.m_StateEvery <= 0 || g_FrameNumber % g_Options.m_StateEvery != 0)
        return;
    char Path[4096];
    char Error[512];
    snprintf(Path, sizeof(Path), "%s.%d", g_Options.m_StateFile, int(g_FrameNumber));
    if (!WriteStateFile(Path, unsigned(g_FrameNumber), Error, sizeof(Error)))
        ReportError("cannot write the state to '%s': %s", Path, Error);
}

// Every file the run writes at its end is written, whatever became of the others, and each that
// failed is reported: false when any did, the audio of --audio-wav included.
static bool WriteOutputFiles()
{
    char Error[512];
    bool Written = true;
    if (g_Options.m_ScreenFile && !WriteScreenFile(g_Options.m_ScreenFile, Error, sizeof(Error)))
    {
        ReportError("cannot write the screen to '%s': %s", g_Options.m_ScreenFile, Error);
        Written = false;
    }
    if (g_Options.m_StateFile && !WriteStateFile(g_Options.m_StateFile, unsigned(g_FrameNumber), Error, sizeof(Error)))
    {
        ReportError("cannot write the state to '%s': %s", g_Options.m_StateFile, Error);
        Written = false;
    }
    if (!FinishReplay(unsigned(g_FrameNumber), Error, sizeof(Error)))
    {
        ReportError("%s", Error);
        Written = false;
    }
    if (g_AudioSystem->HasOutputFailed())
    {
        ReportError("cannot write the audio to '%s' whole: it holds the sound up to the failure",
                    g_Options.m_AudioWavFile);
        Written = false;
    }
    return Written;
}

// One line on standard error, "quarnix: " first. It is written at once, even while the sound
// device is being opened in the background with standard error muted for the libraries.
static void ReportError(const char* pFormat, ...)
{
    char Text[1024] = "quarnix: ";
    const size_t Prefix = strlen(Text);
    va_list Arguments;
    va_start(Arguments, pFormat);
    vsnprintf(Text + Prefix, sizeof(Text) - Prefix - 1, pFormat, Arguments);
    va_end(Arguments);
    strcat(Text, "\n");
    PlatformStandardError(Text);
}

// The status of a run that only prints: what standard output did not take is a failed write.
static int EndPrinting(const char* pWhat)
{
    if (fflush(stdout) == 0 && !ferror(stdout))
        return EES_Success;
    ReportError("cannot write %s: %s", pWhat, strerror(errno));
    return EES_Failure;
}

// The sound goes to the WAV file of --audio-wav, else to the sound device, or nowhere headless.
static IAudioSystem* CreateGameAudioSystem()
{
    SAudioOutput Output;
    Output.m_Kind = g_Options.m_AudioWavFile ? EAO_WavFile : g_Options.m_Headless ? EAO_Silent : EAO_Device;
    Output.m_pWavFile = g_Options.m_AudioWavFile;
    return CreateAudioSystem(Output);
}

// Sounds not found by their plain names are looked for where QUARNIX_DATA_DIR says, else beside
// the program and in its installed data folder (gamedata.h).
static void FindGameData()
{
    char ProgramPath[4096];
    const bool Known = PlatformProgramPath(ProgramPath, sizeof(ProgramPath));
    AddGameDataFolders(getenv("QUARNIX_DATA_DIR"), Known ? ProgramPath : nullptr, QUARNIX_DATA_FROM_PROGRAM,
                       QUARNIX_INSTALLED_DATA_DIR);
}

// A file read and written in one run would be overwritten while it is still being read: an input
// that is also an output (the same file by device and inode, under any name) is refused: false
// with the reason.
static bool CheckNoSharedFile(char* pError, unsigned ErrorSize)
{
    const char* const Inputs[] = {g_Options.m_KeysFile, g_Options.m_ReplayFile};
    const char* const Outputs[] = {g_Options.m_ScreenFile, g_Options.m_StateFile, g_Options.m_RecordFile,
                                   g_Options.m_AudioWavFile};
    for (const char* pInput : Inputs)
        for (const char* pOutput : Outputs)
            if (pInput && pOutput && PlatformIsSameFile(pInput, pOutput))
            {
                snprintf(pError, ErrorSize, "'%s' is read by this run and would be overwritten as '%s'; name another file",
                         pInput, pOutput);
                return false;
            }
    // Two outputs in one file would overwrite each other (or interleave): refused the same way,
    // whether the file exists already or both would create it.
    const unsigned NumOutputs = unsigned(sizeof(Outputs) / sizeof(Outputs[0]));
    for (unsigned i = 0; i < NumOutputs; ++i)
        for (unsigned j = i + 1; j < NumOutputs; ++j)
            if (Outputs[i] && Outputs[j] && PlatformIsOneOutput(Outputs[i], Outputs[j]))
            {
                snprintf(pError, ErrorSize, "'%s' and '%s' are one file, which this run would write twice; name another file",
                         Outputs[i], Outputs[j]);
                return false;
            }
    return true;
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
