// optionstests -- the command line: values, their checks and the messages of a bad line.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct SParsed
{
    EOptionsResult  m_Result;
    SProgramOptions m_Options;
    std::string     m_Error;
};

// The options keep pointers into the arguments (file names), so the caller keeps them alive.
SParsed Parse(std::vector<std::string>& Arguments)
{
    std::vector<char*> Pointers;
    char ProgramName[] = "quarnix";
    Pointers.push_back(ProgramName);
    for (std::string& Argument : Arguments)
        Pointers.push_back(&Argument[0]);
    SParsed Parsed;
    char Error[256] = "";
    Parsed.m_Result = ParseOptions(int(Pointers.size()), Pointers.data(), &Parsed.m_Options, Error, sizeof(Error));
    Parsed.m_Error = Error;
    return Parsed;
}

} // namespace

// Good values land in their fields, in either spelling; no options leave the defaults.
TEST(Options, ReadsValues)
{
    std::vector<std::string> NoArguments;
    SParsed None = Parse(NoArguments);
    EXPECT_EQ(None.m_Result, EOR_Run);
    EXPECT_EQ(None.m_Options.m_Fps, -1);
    EXPECT_EQ(None.m_Options.m_Seed, -1);
    EXPECT_FALSE(None.m_Options.m_Headless);

    std::vector<std::string> Arguments = {"--fps", "30", "--frames=600", "--seed", "4294967295", "--headless", "--dt",
                                          "0.02", "--screen", "out.screen", "--keys=keys.txt"};
    SParsed All = Parse(Arguments);
    ASSERT_EQ(All.m_Result, EOR_Run) << All.m_Error;
    EXPECT_EQ(All.m_Options.m_Fps, 30);
    EXPECT_EQ(All.m_Options.m_Frames, 600);
    EXPECT_EQ(All.m_Options.m_Seed, 4294967295LL);
    EXPECT_TRUE(All.m_Options.m_Headless);
    EXPECT_DOUBLE_EQ(All.m_Options.m_DeltaTime, 0.02);
    EXPECT_STREQ(All.m_Options.m_ScreenFile, "out.screen");
    EXPECT_STREQ(All.m_Options.m_KeysFile, "keys.txt");

    std::vector<std::string> Help = {"--help"}, ShortHelp = {"-h"}, Seed = {"--seed", "0"};
    EXPECT_TRUE(Parse(Help).m_Options.m_Help);
    EXPECT_TRUE(Parse(ShortHelp).m_Options.m_Help);
    EXPECT_EQ(Parse(Seed).m_Options.m_Seed, 0);
}

// A bad command line names what is wrong.
TEST(Options, RejectsBadLines)
{
    struct SCase
    {
        std::vector<std::string> m_Arguments;
        const char*              m_Error;
    };
    SCase Cases[] = {
        {{"--speed"}, "unknown option '--speed' (--help lists the options)"},
        {{"fps"}, "unknown option 'fps' (--help lists the options)"},
        {{"--fps"}, "--fps needs a value: --fps N"},
        {{"--fps", "-1"}, "--fps needs a whole number from 0 up, not '-1'"},
        {{"--fps", "12x"}, "--fps needs a whole number from 0 up, not '12x'"},
        {{"--frames", "-5"}, "--frames needs a whole number from 1 up, not '-5'"},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--dt", "0"}, "--dt needs a number of seconds above 0 and at most 1, not '0'"},
        {{"--dt=nan"}, "--dt needs a number of seconds above 0 and at most 1, not 'nan'"},
        {{"--dt", "1e-50"}, "--dt needs a number of seconds above 0 and at most 1, not '1e-50'"},   // 0 as a float
        {{"--screen="}, "--screen needs a file name, not ''"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (SCase& Case : Cases)
    {
        SParsed Parsed = Parse(Case.m_Arguments);
        EXPECT_EQ(Parsed.m_Result, EOR_Error) << Case.m_Arguments[0];
        EXPECT_EQ(Parsed.m_Error, Case.m_Error);
    }
}

// The frame-rate cap: --fps when given (0: none), else 60 in a terminal game and none headless or in
// a replay, which keeps the pace it was recorded at.
TEST(Options, ChoosesFrameRateCap)
{
    struct SCase
    {
        std::vector<std::string> m_Arguments;
        int                      m_Cap;
    };
    SCase Cases[] = {
        {{}, 60},
        {{"--fps", "0"}, 0},
        {{"--fps", "144"}, 144},
        {{"--headless"}, 0},
        {{"--headless", "--fps", "30"}, 30},
        {{"--replay", "game.qrp"}, 0},
        {{"--replay", "game.qrp", "--fps", "60"}, 60},
    };
    for (SCase& Case : Cases)
    {
        SParsed Parsed = Parse(Case.m_Arguments);
        ASSERT_EQ(Parsed.m_Result, EOR_Run) << Parsed.m_Error;
        EXPECT_EQ(FrameRateCap(Parsed.m_Options), Case.m_Cap) << testing::PrintToString(Case.m_Arguments);
    }
}

// Every platform lists each option and setting once at most, and the Windows console lists none of
// the terminal's own ways of reading keys.
TEST(Options, ListsEachRowOncePerPlatform)
{
    for (unsigned Platform : {unsigned(EPS_Posix), unsigned(EPS_Windows), unsigned(EPS_Browser)})
    {
        std::vector<std::string> Names;
        for (unsigned i = 0; i < kNumOptionDefs; ++i)
            if (kOptionDefs[i].m_Platforms & Platform)
                Names.push_back(kOptionDefs[i].m_Name);
        for (unsigned i = 0; i < kNumEnvironmentDefs; ++i)
        {
            const SEnvironmentDef& Def = kEnvironmentDefs[i];
            if (!(Def.m_Platforms & Platform))
                continue;
            Names.push_back(Def.m_Name);
            if (Platform == EPS_Windows)
            {
                const std::string Values = Def.m_Values;
                EXPECT_EQ(Values.find("x11"), std::string::npos) << Def.m_Name;
                EXPECT_EQ(Values.find("evdev"), std::string::npos) << Def.m_Name;
                EXPECT_EQ(std::string(Def.m_Name).find("HOLD"), std::string::npos) << Def.m_Name;
            }
        }
        for (size_t i = 0; i < Names.size(); ++i)
            for (size_t j = i + 1; j < Names.size(); ++j)
                EXPECT_NE(Names[i], Names[j]) << "platform " << Platform;
    }
}

// --help gives a player the game, the window size, the keys of this platform and no other, and the
// player's settings, and points to --help-all, which adds the engineer's options and variables and
// the exit statuses.
TEST(Options, PrintsThePlayersHelpFirst)
{
    testing::internal::CaptureStdout();
    PrintUsage("quarnix", false);
    const std::string Help = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    PrintUsage("quarnix", true);
    const std::string All = testing::internal::GetCapturedStdout();

    const char* const PlayerTexts[] = {"space shooter", kWindowSize, "QUARNIX_VOLUME=0..100",
                                       "QUARNIX_SIGHT=on", "QUARNIX_SCORES=off", "--help-all"};
    for (const char* pText : PlayerTexts)
    {
        EXPECT_NE(Help.find(pText), std::string::npos) << pText;
        EXPECT_NE(All.find(pText), std::string::npos) << pText;
    }
    for (unsigned i = 0; i < kNumControlDefs; ++i)
    {
        const bool Here = (kControlDefs[i].m_Platforms & kThisPlatform) != 0;
        EXPECT_EQ(Help.find(kControlDefs[i].m_Keys) != std::string::npos, Here) << kControlDefs[i].m_Keys;
    }
    const char* const pTerminalTiming = kThisPlatform == EPS_Posix ? "QUARNIX_KEYS_HOLD_FIRST_MS" : "--dt";
    const char* const EngineerTexts[] = {"--headless", "--keys FILE", "QUARNIX_ASSERT_ANSWER",
                                         pTerminalTiming, "Exit status:"};
    for (const char* pText : EngineerTexts)
    {
        EXPECT_EQ(Help.find(pText), std::string::npos) << pText;
        EXPECT_NE(All.find(pText), std::string::npos) << pText;
    }
}
