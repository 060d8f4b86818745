// main -- the game's entry, the start-of-game reset and the frame.
#include "main.h"

#include "asciirenderer.h"
#include "memoryconsole.h"
#include "options.h"
#include "platformmessagebox.h"
#include "platformthread.h"
#include "randomgenerator.h"

#include <cstdio>
#include <ctime>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
static const char kTitleLine[] = "Quarnix - hold the plain against the raiders";   // row 24, column 18
static_assert(sizeof(kTitleLine) - 1 == 44, "the title line fills 44 columns");

//----------------------------------------------------------------------------------
// Global Variables
//----------------------------------------------------------------------------------
bool g_Running = true;                      // cleared by Escape; while set, games follow one another

static MemoryConsole s_HeadlessConsole;     // the screen of a run without a terminal
static int           s_FrameNumber = 0;     // frames run so far; the first RunFrame is frame 1

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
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
    char Error[256];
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

    SetMessageBoxHandler(AnswerHeadless);
    PlatformSetStdConsoleOutput(&s_HeadlessConsole);

    SeedRandom(g_Options.m_Seed >= 0 ? uint32_t(g_Options.m_Seed) : uint32_t(time(nullptr)));
    g_Renderer.Initialize();
    while (g_Running)
    {
        StartGame();
        while (RunFrame())
        {
        }
    }

    if (g_Options.m_ScreenFile && !WriteScreenFile(g_Options.m_ScreenFile))
    {
        fprintf(stderr, "quarnix: cannot write the screen to '%s'\n", g_Options.m_ScreenFile);
        return 1;
    }
    return 0;
}

void StartGame()
{
}

bool RunFrame()
{
    ++s_FrameNumber;
    g_Renderer.Clear();                     // the picture starts blank every frame
    DrawHud();                              // heads-up text over the world
    g_Renderer.Draw();                      // the frame goes to the screen
    PlatformYield();                        // rest of the time slice to other threads
    EndFrame();                             // frame cap and frame limit of the command line
    return g_Running;
}

// The heads-up text lines, in table order: the dead or alive rows, then the title line.
static void DrawHud()
{
    g_Renderer.DrawString(kTitleLine, 7, 18, 24);
}

// Frame limit of the command line: the program ends after the frame that reaches it.
static void EndFrame()
{
    if (g_Options.m_Frames > 0 && s_FrameNumber >= g_Options.m_Frames)
        g_Running = false;
}

// The last presented frame as text: 25 lines of the characters, an empty line, then 25 lines of
// the attributes as two lower-case hex digits per cell.
static bool WriteScreenFile(const char* pFileName)
{
    FILE* pFile = fopen(pFileName, "w");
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
