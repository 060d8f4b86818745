// options -- the command line: one table of options, their parsing and the --help text, with the
// tables of environment settings and exit statuses.
#include "options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The run's settings, read by other modules: the frame loop takes the frame limit and the pace
// from here, and the results line is left out when it names a headless run or a replay.
// ParseOptions fills whichever structure it is handed, so it does not touch this one by itself.
SProgramOptions g_Options;

// The smallest window the game plays in here; a terminal one row short leaves out the title line.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
const char kWindowSize[] = "80 x 25";
#else
// Goes only into the usage text in this file; nothing here measures the window against it.
const char kWindowSize[] = "80 x 24";
#endif

// Each row ties a name to a member by its offset, and StoreValue writes there through a pointer
// type chosen by the kind alone. Kind and member type must therefore agree: bool for a flag, int
// for a count or rate, long long for the seed, double for seconds, const char* for a file. A
// mismatch compiles and overwrites the wrong bytes. A row with a value also needs its argument
// name, which the messages print. Row order is the order of the help.
const SOptionDef kOptionDefs[] = {
    {"--help",     nullptr,   EOK_Flag,    offsetof(SProgramOptions, m_Help),       "show the keys and the options and settings a player uses, and end", EAU_Player, EPS_All},
    {"--help-all", nullptr,   EOK_Flag,    offsetof(SProgramOptions, m_HelpAll),    "show every option, setting and exit status, and end", EAU_Player, EPS_All},
    {"--version",  nullptr,   EOK_Flag,    offsetof(SProgramOptions, m_Version),    "show the version, the build type and the platform and end", EAU_Player, EPS_All},
    {"--fps",      "N",       EOK_Rate,    offsetof(SProgramOptions, m_Fps),        "run at most N frames per second, 0 for no cap (default: 60 in a terminal; no cap headless or in a replay)", EAU_Player, EPS_All},
    {"--frames",   "N",       EOK_Count,   offsetof(SProgramOptions, m_Frames),     "end the program after N frames", EAU_Engineer, EPS_All},
    {"--seed",     "N",       EOK_Seed,    offsetof(SProgramOptions, m_Seed),       "seed the random numbers with N instead of the time", EAU_Engineer, EPS_All},
    {"--headless", nullptr,   EOK_Flag,    offsetof(SProgramOptions, m_Headless),   "use no terminal: no screen, no keyboard, check answers from QUARNIX_ASSERT_ANSWER", EAU_Engineer, EPS_All},
    {"--dt",       "SECONDS", EOK_Seconds, offsetof(SProgramOptions, m_DeltaTime),  "give every frame this fixed time (default when headless: 1/60)", EAU_Engineer, EPS_All},
    {"--screen",   "FILE",    EOK_File,    offsetof(SProgramOptions, m_ScreenFile), "write the last presented frame to FILE at the end", EAU_Engineer, EPS_All},
    {"--keys",     "FILE",    EOK_File,    offsetof(SProgramOptions, m_KeysFile),   "take key states from the script FILE (lines 'FRAME KEY down|up')", EAU_Engineer, EPS_All},
    {"--record",   "FILE",    EOK_File,    offsetof(SProgramOptions, m_RecordFile), "record this run (seed, frame steps, keys) into the replay FILE", EAU_Player, EPS_All},
    {"--replay",   "FILE",    EOK_File,    offsetof(SProgramOptions, m_ReplayFile), "play back the replay FILE (its seed, steps and keys; Esc ends it)", EAU_Player, EPS_All},
    {"--state",    "FILE",    EOK_File,    offsetof(SProgramOptions, m_StateFile),  "write the game state as JSON to FILE at the end", EAU_Engineer, EPS_All},
    {"--state-every", "N",    EOK_Count,   offsetof(SProgramOptions, m_StateEvery), "with --state, also write the state after every Nth frame, to FILE.FRAME", EAU_Engineer, EPS_All},
    {"--audio-wav", "FILE",   EOK_File,    offsetof(SProgramOptions, m_AudioWavFile), "mix the sound into the WAV file FILE, frame by frame, instead of a sound device", EAU_Engineer, EPS_Posix},
};
const unsigned kNumOptionDefs = sizeof(kOptionDefs) / sizeof(kOptionDefs[0]);

// These rows are only printed here; no setting is read through them. A name may appear twice when
// its meaning differs by platform, as QUARNIX_SCORES and QUARNIX_KEYS do: the platform masks keep
// the texts apart.
const SEnvironmentDef kEnvironmentDefs[] = {
    {"QUARNIX_VOLUME",             "0..100",                  "the sound's volume in percent (default 100); M mutes and unmutes", EAU_Player, EPS_All},
    {"QUARNIX_SIGHT",              "on",                      "show the aiming sight from the start (X shows and hides it)", EAU_Player, EPS_All},
    {"QUARNIX_SCORES",             "off",                     "keep no best results (default: kept in $XDG_STATE_HOME/quarnix, else ~/.local/state/quarnix)", EAU_Player, EPS_Posix},
    {"QUARNIX_SCORES",             "off",                     "keep no best results (default: kept in %LOCALAPPDATA%\\Quarnix)", EAU_Player, EPS_Windows},
    {"QUARNIX_COLOR",              "16|truecolor",            "colour mode (default: truecolor when COLORTERM says so)", EAU_Player, EPS_Posix},
    {"QUARNIX_PALETTE",            "classic",                 "true colour in the classic console palette (default: the modern one)", EAU_Player, EPS_Posix},
    {"QUARNIX_KEYS",               "auto|legacy|kitty|win32|x11|evdev", "how keys are read (default: auto: the terminal's protocols, else the X11 key state, else the hold rule)", EAU_Player, EPS_Posix},
    {"QUARNIX_KEYS",               "async",                   "read the keys with GetAsyncKeyState, even those typed into other windows (default: the console's key events)", EAU_Engineer, EPS_Windows},
    {"QUARNIX_KEYS_ESCAPE_MS",     "N",                       "wait after a lone Escape byte (default 40)", EAU_Engineer, EPS_Posix},
    {"QUARNIX_KEYS_DETECT_MS",     "N",                       "wait for the terminal's answers at start (default 300)", EAU_Engineer, EPS_Posix},
    {"QUARNIX_KEYS_HOLD_FIRST_MS", "N",                       "hold rule: down this long after a key's first byte (default 550)", EAU_Engineer, EPS_Posix},
    {"QUARNIX_KEYS_HOLD_FACTOR",   "X",                       "hold rule: down this many repeat gaps after a repeat (default 2.5)", EAU_Engineer, EPS_Posix},
    {"QUARNIX_KEYS_HOLD_MIN_MS",   "N",                       "hold rule: at least this long after a repeat (default 60)", EAU_Engineer, EPS_Posix},
    {"QUARNIX_KEYS_HOLD_MAX_MS",   "N",                       "hold rule: at most this long after a repeat (default 150)", EAU_Engineer, EPS_Posix},
    {"QUARNIX_KEYS_HOLD_SLACK_MS", "N",                       "hold rule, once the autorepeat is learnt: hold this long past its delay and gap (default 40)", EAU_Engineer, EPS_Posix},
    {"QUARNIX_KEYS_EVDEV_DEVICE",  "FILE",                    "the one input device QUARNIX_KEYS=evdev reads (default: every keyboard)", EAU_Engineer, EPS_Posix},
    {"QUARNIX_ASSERT_ANSWER",      "abort|retry|ignore",      "answer to failed checks when no one can be asked (default: ignore)", EAU_Engineer, EPS_All},
    {"QUARNIX_DEBUG_LOG",          "FILE",                    "append debug output to FILE instead of standard error", EAU_Engineer, EPS_All},
    {"QUARNIX_DATA_DIR",           "DIR",                     "look for the sounds in DIR instead of beside the program and in the installed data folder", EAU_Engineer, EPS_All},
};
const unsigned kNumEnvironmentDefs = sizeof(kEnvironmentDefs) / sizeof(kEnvironmentDefs[0]);

// Printed by the full help, in this order, with each status cast to its number.
const SExitStatusDef kExitStatusDefs[] = {
    {EES_Success,        "the game ended (Escape, --frames, the end of a replay), or --help, --help-all or --version"},
    {EES_Failure,        "the run could not start (no terminal), a file was not written at the end, or a replay ended elsewhere"},
    {EES_BadCommandLine, "a bad command line: an unknown option or value, a named file that cannot be used, an option this platform lacks"},
};
const unsigned kNumExitStatusDefs = sizeof(kExitStatusDefs) / sizeof(kExitStatusDefs[0]);

// Finds a row by its whole name, or null. The length is passed because the name may be the front
// of a longer argument: for "--fps=30" it is 5. The platform mask plays no part, so a row meant
// for another platform is found too.
static const SOptionDef* FindOption(const char* pName, size_t NameLength)
{
    // Comparing lengths first rules out prefixes: "--help" does not match "--help-all", and
    // shortened names such as "--head" match nothing.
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
    // The number readers report overflow through errno but leave it alone on success, so an old
    // error would make a good value look bad.
    errno = 0;
    switch (Def.m_Kind)
    {
    // A flag can only be switched on; no spelling switches it off again.
    case EOK_Flag:
        *reinterpret_cast<bool*>(pValue) = true;
        return true;
    case EOK_Count:
    case EOK_Rate:
    {
        // A count of 0 is refused, while a rate of 0 is a real value meaning no cap: "--frames 0"
        // fails and "--fps 0" passes.
        const long Lowest = Def.m_Kind == EOK_Count ? 1 : 0;
        long Number = strtol(pText, &pEnd, 10);
        // The first test catches text without a number, the empty text included; the second
        // catches anything left behind one, as in "30x". The upper limit keeps the value inside a
        // 32-bit int, so the cast below loses nothing.
        if (pEnd == pText || *pEnd || errno || Number < Lowest || Number > 1000000000)
            break;
        *reinterpret_cast<int*>(pValue) = int(Number);
        return true;
    }
    case EOK_Seed:
    {
        // Read as long long because long has 32 bits on Windows and could not hold the upper half
        // of the seed range.
        long long Number = strtoll(pText, &pEnd, 10);
        if (pEnd == pText || *pEnd || errno || Number < 0 || Number > 4294967295LL)
            break;
        *reinterpret_cast<long long*>(pValue) = Number;
        return true;
    }
    case EOK_Seconds:
    {
        // The range test below is written as a negated condition so that "nan", which strtod
        // accepts, fails it as well. A value like 1e-50 is above 0 as a double but becomes 0 as a
        // float, and is refused.
        double Seconds = strtod(pText, &pEnd);
        // The step is kept as a float: a value that becomes 0 there would stop the game's clock.
        if (pEnd == pText || *pEnd || errno || !(float(Seconds) > 0.0f && Seconds <= 1.0))
            break;
        *reinterpret_cast<double*>(pValue) = Seconds;
        return true;
    }
    case EOK_File:
        // Refuses "--screen=" with nothing after it. Otherwise the pointer itself is stored, not a
        // copy, so the argument text must outlive the options.
        if (!pText[0])
            break;
        *reinterpret_cast<const char**>(pValue) = pText;
        return true;
    }

    // Indexed by the option's kind, so the texts must stay in the order of the kinds' values. The
    // empty first one belongs to flags, which have returned before this point.
    static const char* const s_KindTexts[] = {
        "", "a whole number from 1 up", "a whole number from 0 up", "a whole number from 0 to 4294967295",
        "a number of seconds above 0 and at most 1", "a file name"};
    // Every refused value breaks out of the switch to here with its member unchanged, giving for
    // example "--fps needs a whole number from 0 up, not 'abc'".
    snprintf(pError, ErrorSize, "%s needs %s, not '%s'", Def.m_Name, s_KindTexts[Def.m_Kind], pText);
    return false;
}

// Reads the arguments from left to right and stops at the first bad one; values stored before it
// stay in *pOptions. Options not named keep what the caller put there, and a repeated option takes
// its last value. Asking for help only sets its flag, so a bad argument after "--help" is still an
// error.
EOptionsResult ParseOptions(int ArgumentCount, char** ppArguments, SProgramOptions* pOptions, char* pError,
                            unsigned ErrorSize)
{
    for (int i = 1; i < ArgumentCount; ++i)
    {
        const char* pArgument = ppArguments[i];
        // Only the first '=' splits the argument, so "--keys=a=b" names the file "a=b".
        const char* pEquals = strchr(pArgument, '=');
        size_t NameLength = pEquals ? size_t(pEquals - pArgument) : strlen(pArgument);
        // "-h" is compared whole and stands for "--help", whose length is the 6; "-h=1" goes the
        // ordinary way and is unknown.
        const SOptionDef* pDef = strcmp(pArgument, "-h") == 0 ? FindOption("--help", 6)
                                                               : FindOption(pArgument, NameLength);
        // Plain words end up here too, since the program takes no arguments besides options.
        if (!pDef)
        {
            snprintf(pError, ErrorSize, "unknown option '%s' (--help lists the options)", pArgument);
            return EOR_Error;
        }

        const char* pText = "";
        if (pDef->m_Kind == EOK_Flag)
        {
            // The presence of '=' counts, not what follows it: "--headless=" is refused as well.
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
            // The next argument is taken whatever it looks like, and the increment keeps it from
            // being read as an option: "--keys --headless" names a file "--headless".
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
    // A negative rate means that none was given. An explicit one wins even in a headless run or a
    // replay, and 0 makes RunFrame skip its wait.
    if (Options.m_Fps >= 0)
        return Options.m_Fps;
    return Options.m_Headless || Options.m_ReplayFile ? 0 : kDefaultFrameRateCap;
}

// Lists a row when it belongs to this platform and to the audience asked for.
static bool IsListed(unsigned Platforms, EAudience Audience, bool All)
{
    // Platforms is a set of bits, so one row can serve several platforms. Rows for engineers
    // appear only when everything is asked for.
    return (Platforms & kThisPlatform) && (All || Audience == EAU_Player);
}

void PrintUsage(const char* pProgramName, bool All)
{
    printf("Usage: %s [OPTION]...\n"
           "Quarnix, a wireframe space shooter: fly your craft over the plain and destroy the waves of\n"
           "raiders and their bosses for as long as your cockpit lasts (three hits without healing).\n"
           "The window must be at least %s characters.\n\n"
           "Keys:\n",
           pProgramName, kWindowSize);
    // Keys are chosen by platform alone; the short help shows the same ones as the full help.
    for (unsigned i = 0; i < kNumControlDefs; ++i)
        if (kControlDefs[i].m_Platforms & kThisPlatform)
            printf("  %-22s %s\n", kControlDefs[i].m_Keys, kControlDefs[i].m_Action);
    printf("\nOptions:\n");
    for (const SOptionDef& Def : kOptionDefs)
    {
        if (!IsListed(Def.m_Platforms, Def.m_Audience, All))
            continue;
        // A longer name would be cut to 39 characters; the longest now, "--audio-wav FILE", has 16
        // and also fits the column of 18.
        char Name[40];
        snprintf(Name, sizeof(Name), "%s%s%s", Def.m_Name, Def.m_Argument ? " " : "",
                 Def.m_Argument ? Def.m_Argument : "");
        printf("  %-18s %s\n", Name, Def.m_Help);
    }
    // A setting whose name and values leave no room for its text on the line gets the text below.
    printf("\nEnvironment (a bad or missing value keeps the default):\n");
    for (const SEnvironmentDef& Def : kEnvironmentDefs)
    {
        if (!IsListed(Def.m_Platforms, Def.m_Audience, All))
            continue;
        char Setting[64];
        snprintf(Setting, sizeof(Setting), "%s=%s", Def.m_Name, Def.m_Values);
        // 28 is the column's width. "QUARNIX_VOLUME=0..100" has 21 characters and shares its line
        // with the text; the 46 of the Posix QUARNIX_KEYS row do not fit, so an empty padded field
        // lines the text up on the next line.
        if (strlen(Setting) <= 28)
            printf("  %-28s %s\n", Setting, Def.m_Help);
        else
            printf("  %s\n  %-28s %s\n", Setting, "", Def.m_Help);
    }
    if (All)
    {
        printf("\nExit status:\n");
        for (const SExitStatusDef& Def : kExitStatusDefs)
            printf("  %d  %s\n", int(Def.m_Status), Def.m_Help);
    }
    else
    {
        printf("\n--help-all lists the options and settings for tests and diagnostics, and the exit statuses.\n");
    }
    // Output to a pipe or file is buffered, so the text is pushed out here rather than left
    // waiting for a later flush or the program's end.
    fflush(stdout);
}
