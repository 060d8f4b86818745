// options -- the command line: one table of options, their parsing and the --help text, with the
// tables of environment settings and exit statuses.
#include "options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

SProgramOptions g_Options;

const SOptionDef kOptionDefs[] = {
    {"--help",     nullptr,   EOK_Flag,    offsetof(SProgramOptions, m_Help),       "show these options and end"},
    {"--version",  nullptr,   EOK_Flag,    offsetof(SProgramOptions, m_Version),    "show the version, the build type and the platform and end"},
    {"--fps",      "N",       EOK_Rate,    offsetof(SProgramOptions, m_Fps),        "run at most N frames per second, 0 for no cap (default: 60 in a terminal; no cap headless or in a replay)"},
    {"--frames",   "N",       EOK_Count,   offsetof(SProgramOptions, m_Frames),     "end the program after N frames"},
    {"--seed",     "N",       EOK_Seed,    offsetof(SProgramOptions, m_Seed),       "seed the random numbers with N instead of the time"},
    {"--headless", nullptr,   EOK_Flag,    offsetof(SProgramOptions, m_Headless),   "use no terminal: no screen, no keyboard, check answers from QUARNIX_ASSERT_ANSWER"},
    {"--dt",       "SECONDS", EOK_Seconds, offsetof(SProgramOptions, m_DeltaTime),  "give every frame this fixed time (default when headless: 1/60)"},
    {"--screen",   "FILE",    EOK_File,    offsetof(SProgramOptions, m_ScreenFile), "write the last presented frame to FILE at the end"},
    {"--keys",     "FILE",    EOK_File,    offsetof(SProgramOptions, m_KeysFile),   "take key states from the script FILE (lines 'FRAME KEY down|up')"},
    {"--record",   "FILE",    EOK_File,    offsetof(SProgramOptions, m_RecordFile), "record this run (seed, frame steps, keys) into the replay FILE"},
    {"--replay",   "FILE",    EOK_File,    offsetof(SProgramOptions, m_ReplayFile), "play back the replay FILE (its seed, steps and keys; Esc ends it)"},
    {"--state",    "FILE",    EOK_File,    offsetof(SProgramOptions, m_StateFile),  "write the game state as JSON to FILE at the end"},
    {"--audio-wav", "FILE",   EOK_File,    offsetof(SProgramOptions, m_AudioWavFile), "mix the sound into the WAV file FILE, frame by frame, instead of a sound device (refused on Windows)"},
};
const unsigned kNumOptionDefs = sizeof(kOptionDefs) / sizeof(kOptionDefs[0]);

const SEnvironmentDef kEnvironmentDefs[] = {
    {"QUARNIX_COLOR",              "16|truecolor",            "colour mode (default: truecolor when COLORTERM says so)"},
    {"QUARNIX_PALETTE",            "classic",                 "true colour in the classic console palette (default: the modern one)"},
    {"QUARNIX_KEYS",               "auto|legacy|kitty|win32|x11|evdev", "how keys are read (default: auto: the terminal's protocols, else the X11 key state, else the hold rule); Windows: async"},
    {"QUARNIX_KEYS_ESCAPE_MS",     "N",                       "wait after a lone Escape byte (default 40)"},
    {"QUARNIX_KEYS_DETECT_MS",     "N",                       "wait for the terminal's answers at start (default 300)"},
    {"QUARNIX_KEYS_HOLD_FIRST_MS", "N",                       "hold rule: down this long after a key's first byte (default 550)"},
    {"QUARNIX_KEYS_HOLD_FACTOR",   "X",                       "hold rule: down this many repeat gaps after a repeat (default 2.5)"},
    {"QUARNIX_KEYS_HOLD_MIN_MS",   "N",                       "hold rule: at least this long after a repeat (default 60)"},
    {"QUARNIX_KEYS_HOLD_MAX_MS",   "N",                       "hold rule: at most this long after a repeat (default 150)"},
    {"QUARNIX_KEYS_HOLD_SLACK_MS", "N",                       "hold rule, once the autorepeat is learnt: hold this long past its delay and gap (default 40)"},
    {"QUARNIX_KEYS_EVDEV_DEVICE",  "FILE",                    "the one input device QUARNIX_KEYS=evdev reads (default: every keyboard)"},
    {"QUARNIX_ASSERT_ANSWER",      "abort|retry|ignore",      "answer to failed checks when no one can be asked (default: ignore)"},
    {"QUARNIX_DEBUG_LOG",          "FILE",                    "append debug output to FILE instead of standard error"},
    {"QUARNIX_DATA_DIR",           "DIR",                     "look for the sounds in DIR instead of beside the program and in the installed data folder"},
};
const unsigned kNumEnvironmentDefs = sizeof(kEnvironmentDefs) / sizeof(kEnvironmentDefs[0]);

const SExitStatusDef kExitStatusDefs[] = {
    {EES_Success,        "the game ended (Escape, --frames, the end of a replay), or --help or --version"},
    {EES_Failure,        "the run could not start (no terminal), a file was not written at the end, or a replay ended elsewhere"},
    {EES_BadCommandLine, "a bad command line: an unknown option or value, a named file that cannot be used, an option this platform lacks"},
};
const unsigned kNumExitStatusDefs = sizeof(kExitStatusDefs) / sizeof(kExitStatusDefs[0]);

static const SOptionDef* FindOption(const char* pName, size_t NameLength)
{
    for (const SOptionDef& Def : kOptionDefs)
        if (strlen(Def.m_Name) == NameLength && strncmp(Def.m_Name, pName, NameLength) == 0)
            return &Def;
    return nullptr;
}

// Stores the checked value of one option; false with a message when the text does not fit its kind.
static bool StoreValue(const SOptionDef& Def, const char* pText, SProgramOptions* pOptions, char* pError,
                       unsigned ErrorSize)
{
    char* pValue = reinterpret_cast<char*>(pOptions) + Def.m_Offset;
    char* pEnd = nullptr;
    errno = 0;
    switch (Def.m_Kind)
    {
    case EOK_Flag:
        *reinterpret_cast<bool*>(pValue) = true;
        return true;
    case EOK_Count:
    case EOK_Rate:
    {
        const long Lowest = Def.m_Kind == EOK_Count ? 1 : 0;
        long Number = strtol(pText, &pEnd, 10);
        if (pEnd == pText || *pEnd || errno || Number < Lowest || Number > 1000000000)
            break;
        *reinterpret_cast<int*>(pValue) = int(Number);
        return true;
    }
    case EOK_Seed:
    {
        long long Number = strtoll(pText, &pEnd, 10);
        if (pEnd == pText || *pEnd || errno || Number < 0 || Number > 4294967295LL)
            break;
        *reinterpret_cast<long long*>(pValue) = Number;
        return true;
    }
    case EOK_Seconds:
    {
        double Seconds = strtod(pText, &pEnd);
        // The step is kept as a float: a value that becomes 0 there would stop the game's clock.
        if (pEnd == pText || *pEnd || errno || !(float(Seconds) > 0.0f && Seconds <= 1.0))
            break;
        *reinterpret_cast<double*>(pValue) = Seconds;
        return true;
    }
    case EOK_File:
        if (!pText[0])
            break;
        *reinterpret_cast<const char**>(pValue) = pText;
        return true;
    }

    static const char* const s_KindTexts[] = {
        "", "a whole number from 1 up", "a whole number from 0 up", "a whole number from 0 to 4294967295",
        "a number of seconds above 0 and at most 1", "a file name"};
    snprintf(pError, ErrorSize, "%s needs %s, not '%s'", Def.m_Name, s_KindTexts[Def.m_Kind], pText);
    return false;
}

EOptionsResult ParseOptions(int ArgumentCount, char** ppArguments, SProgramOptions* pOptions, char* pError,
                            unsigned ErrorSize)
{
    for (int i = 1; i < ArgumentCount; ++i)
    {
        const char* pArgument = ppArguments[i];
        const char* pEquals = strchr(pArgument, '=');
        size_t NameLength = pEquals ? size_t(pEquals - pArgument) : strlen(pArgument);
        const SOptionDef* pDef = strcmp(pArgument, "-h") == 0 ? FindOption("--help", 6)
                                                               : FindOption(pArgument, NameLength);
        if (!pDef)
        {
            snprintf(pError, ErrorSize, "unknown option '%s' (--help lists the options)", pArgument);
            return EOR_Error;
        }

        const char* pText = "";
        if (pDef->m_Kind == EOK_Flag)
        {
            if (pEquals)
            {
                snprintf(pError, ErrorSize, "%s takes no value", pDef->m_Name);
                return EOR_Error;
            }
        }
        else if (pEquals)
        {
            pText = pEquals + 1;
        }
        else if (i + 1 < ArgumentCount)
        {
            pText = ppArguments[++i];
        }
        else
        {
            snprintf(pError, ErrorSize, "%s needs a value: %s %s", pDef->m_Name, pDef->m_Name, pDef->m_Argument);
            return EOR_Error;
        }
        if (!StoreValue(*pDef, pText, pOptions, pError, ErrorSize))
            return EOR_Error;
    }
    return EOR_Run;
}

// Headless runs have no one watching and stay as fast as the machine allows; a replay keeps the
// pace of its recording.
int FrameRateCap(const SProgramOptions& Options)
{
    if (Options.m_Fps >= 0)
        return Options.m_Fps;
    return Options.m_Headless || Options.m_ReplayFile ? 0 : kDefaultFrameRateCap;
}

void PrintUsage(const char* pProgramName)
{
    printf("Usage: %s [OPTION]...\n"
           "A wireframe space shooter for a terminal of 80 x 24 or more. W/Up forward, S/Down back, A and\n"
           "D strafe, Q/Left and E/Right turn, Space or Ctrl fire, Enter restarts after death, Esc ends.\n\n"
           "Options:\n",
           pProgramName);
    for (const SOptionDef& Def : kOptionDefs)
    {
        char Name[40];
        snprintf(Name, sizeof(Name), "%s%s%s", Def.m_Name, Def.m_Argument ? " " : "",
                 Def.m_Argument ? Def.m_Argument : "");
        printf("  %-18s %s\n", Name, Def.m_Help);
    }
    // A setting whose name and values leave no room for its text on the line gets the text below.
    printf("\nEnvironment:\n");
    for (const SEnvironmentDef& Def : kEnvironmentDefs)
    {
        char Setting[64];
        snprintf(Setting, sizeof(Setting), "%s=%s", Def.m_Name, Def.m_Values);
        if (strlen(Setting) <= 28)
            printf("  %-28s %s\n", Setting, Def.m_Help);
        else
            printf("  %s\n  %-28s %s\n", Setting, "", Def.m_Help);
    }
    printf("\nExit status:\n");
    for (const SExitStatusDef& Def : kExitStatusDefs)
        printf("  %d  %s\n", int(Def.m_Status), Def.m_Help);
    fflush(stdout);
}
