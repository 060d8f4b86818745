// options -- the command line: one table of options, their parsing and the --help text, with the
// tables of environment settings and exit statuses.
//
// Every option is one row of the table in options.cpp: its name, the name of its argument, the
// kind of value it takes (which fixes how the text is checked) and where the value goes in
// SProgramOptions. Adding an option is a field here and a row there. Arguments are given as
// "--name VALUE" or "--name=VALUE"; a later repeat of an option replaces the earlier value.
//
// The tables are the one source of what the program tells about its use: --help prints the keys
// and the rows a player needs, --help-all every row, the help over the game shows the keys, and
// the manual page's CONTROLS, OPTIONS, ENVIRONMENT and EXIT STATUS sections are made from them
// when the game is built (manual/makemanual.cpp), so none can drift from the others. Each row
// names the platforms that have it; each platform lists only its own rows.
#pragma once

#include "controls.h"

#include <cstddef>

struct SProgramOptions
{
    bool        m_Help = false;              // --help: print what a player needs and end
    bool        m_HelpAll = false;           // --help-all: print every option and setting and end
    bool        m_Version = false;           // --version: print the version and end
    // --fps: frame-rate cap, 0 for none, -1 when not given (see FrameRateCap).
    int         m_Fps = -1;
    // --frames: frames to run before the program ends, 0 for no limit.
    int         m_Frames = 0;
    long long   m_Seed = -1;                 // --seed: random seed, -1 for the calendar time
    bool        m_Headless = false;          // --headless: no terminal at all
    // --dt: fixed frame time in seconds, 0 for measured (1/60 when headless).
    double      m_DeltaTime = 0.0;
    const char* m_ScreenFile = nullptr;      // --screen: file receiving the last presented frame
    const char* m_KeysFile = nullptr;        // --keys: scripted key states
    const char* m_RecordFile = nullptr;      // --record: file receiving a replay of this run
    const char* m_ReplayFile = nullptr;      // --replay: replay file to play back
    const char* m_StateFile = nullptr;       // --state: file receiving the game state as JSON
    // --state-every: also write the state after every Nth frame, 0 for never.
    int         m_StateEvery = 0;
    const char* m_AudioWavFile = nullptr;    // --audio-wav: WAV file receiving the mixed sound
};

enum EOptionKind
{
    EOK_Flag,      // no argument; sets a bool
    EOK_Count,     // a whole number from 1 up, into an int
    EOK_Rate,      // a whole number from 0 up, into an int
    EOK_Seed,      // a whole number from 0 to 4294967295, into a long long
    EOK_Seconds,   // a number of seconds above 0 and at most 1, into a double
    EOK_File,      // a non-empty file name, into a const char* (the argument text itself)
};

// Who a row is for: --help lists the player's rows, --help-all and the manual page every row.
enum EAudience
{
    EAU_Player,     // what a player sets to play
    EAU_Engineer,   // tests, recordings of the frames, key timings, diagnostics
};

struct SOptionDef
{
    const char* m_Name;        // "--fps"
    const char* m_Argument;    // argument name shown by --help, null for a flag
    EOptionKind m_Kind;
    size_t      m_Offset;      // offset of the value in SProgramOptions
    const char* m_Help;        // one line for --help
    EAudience   m_Audience;
    unsigned    m_Platforms;   // EPlatformSet bits: where the option is listed
};

// One setting read from the environment, for --help and the manual page.
struct SEnvironmentDef
{
    const char* m_Name;        // "QUARNIX_COLOR"
    const char* m_Values;      // the values it takes, as shown: "16|truecolor"
    const char* m_Help;        // one line
    EAudience   m_Audience;
    unsigned    m_Platforms;   // EPlatformSet bits
};

// What the program's exit status says. One rule: 2 when the command line cannot be carried out as
// given (found before the game starts), 1 when the run could not start or its end could not be
// written, 0 otherwise.
enum EExitStatus
{
    // The game ended by Escape, --frames or the end of a replay; or --help, --version.
    // No terminal to play in, a file not written at the end, a replay that ended elsewhere.
    // An unknown option, a bad value, a named file that cannot be used, an option this platform
    // lacks.
    EES_Success = 0,
    EES_Failure = 1,
    EES_BadCommandLine = 2,
};

struct SExitStatusDef
{
    EExitStatus m_Status;
    const char* m_Help;     // one line
};

enum EOptionsResult
{
    EOR_Run,      // options read; start the program
    EOR_Error,    // a bad command line; the message is in the error buffer
};

EOptionsResult ParseOptions(int ArgumentCount, char** ppArguments, SProgramOptions* pOptions,
                            char* pError, unsigned ErrorSize);   // fills pOptions from argv[1..]
// The --help text on standard output; with All the --help-all text.
void PrintUsage(const char* pProgramName, bool All);
// Frames per second at most, 0 for none: --fps, else 60 in a terminal game.
int  FrameRateCap(const SProgramOptions& Options);

const int kDefaultFrameRateCap = 60;   // a terminal run's cap without --fps: smooth, and a cool CPU

// The smallest window the game plays in on this platform: "80 x 24".
extern const char            kWindowSize[];
// Every option, in the order --help lists them.
extern const SOptionDef      kOptionDefs[];
extern const unsigned        kNumOptionDefs;
// Every environment setting, in the order --help lists them.
extern const SEnvironmentDef kEnvironmentDefs[];
extern const unsigned        kNumEnvironmentDefs;
extern const SExitStatusDef  kExitStatusDefs[];        // every exit status, in order
extern const unsigned        kNumExitStatusDefs;

extern SProgramOptions g_Options;   // the options of this run
