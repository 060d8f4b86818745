// overlays -- the aiming sight, the pause line and the help, drawn over the game for the player.
#include "overlays.h"

#include "asciirenderer.h"
#include "colors.h"
#include "controls.h"

#include <cstdio>
#include <cstring>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// Shots leave the eye straight ahead at its own height, so they fly through the cell the screen's
// centre maps to (column 40, row 13, see MapToCell): the sight brackets that cell and leaves it
// free, so whatever is in the line of fire stays visible.
static const int kSightColumn = 40;
static const int kSightRow = 13;

static const char kPauseText[] = " Paused. P goes on, F1 or ? shows the keys, Esc ends. ";
static const int  kPauseRow = 7;

static const int kHelpLeft = 1;   // the help's frame, columns 1 to 78 and rows 0 to 22
static const int kHelpTop = 0;
static const int kHelpWidth = 78;
static const int kHelpHeight = 23;
static const int kHelpText = 3;    // the column its text starts at
static const int kKeyWidth = 23;   // the keys' column, then what they do

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------
// A piece of a line in one colour.
struct SSpan
{
    int         m_Color;
    const char* m_pText;
};

//----------------------------------------------------------------------------------
// Module Functions
//----------------------------------------------------------------------------------
void DrawSight()
{
    g_Renderer.SetChar('>', kAttrSight, kSightColumn - 1, kSightRow);
    g_Renderer.SetChar('<', kAttrSight, kSightColumn + 1, kSightRow);
}

void DrawPauseLine()
{
    const int Length = int(sizeof(kPauseText) - 1);
    g_Renderer.DrawString(kPauseText, kAttrPauseLine, (g_Renderer.m_BufferSize.X - Length) / 2,
                          kPauseRow);
}

// The pieces one after the other from Column, cut at the help's right edge.
static void DrawSpans(const SSpan* pSpans, unsigned Count, int Column, int Row)
{
    const int End = kHelpLeft + kHelpWidth - 2;
    for (unsigned i = 0; i < Count && Column < End; ++i)
    {
        for (const char* pAt = pSpans[i].m_pText; *pAt && Column < End; ++pAt)
            g_Renderer.SetChar(*pAt, pSpans[i].m_Color, Column++, Row);
    }
}

static void DrawLine(const char* pText, int Color, int Row)
{
    const SSpan Span = {Color, pText};
    DrawSpans(&Span, 1, kHelpText, Row);
}

// The frame, its title, and a blank inside.
static void DrawHelpFrame()
{
    g_Renderer.FillRect(' ', kAttrBlank, kHelpLeft, kHelpTop, kHelpWidth, kHelpHeight);
    const int Right = kHelpLeft + kHelpWidth - 1;
    const int Bottom = kHelpTop + kHelpHeight - 1;
    for (int Column = kHelpLeft; Column <= Right; ++Column)
    {
        g_Renderer.SetChar('-', kAttrHelpFrame, Column, kHelpTop);
        g_Renderer.SetChar('-', kAttrHelpFrame, Column, Bottom);
    }
    for (int Row = kHelpTop; Row <= Bottom; ++Row)
    {
        const char Corner = Row == kHelpTop || Row == Bottom ? '+' : '|';
        g_Renderer.SetChar(Corner, kAttrHelpFrame, kHelpLeft, Row);
        g_Renderer.SetChar(Corner, kAttrHelpFrame, Right, Row);
    }
    g_Renderer.DrawString(" Quarnix: help ", kAttrHelpKey, kHelpText, kHelpTop);
}

// Two lines on how this screen's keys are read.
static void DrawKeyReading(const SKeyReading& Keys, int Row)
{
    char Line[96];
    if (!Keys.m_pHow)
    {
        DrawLine("No keyboard here: the keys come from a script or a recording.", kAttrHelpText,
                 Row);
        return;
    }
    if (Keys.m_Exact)
    {
        snprintf(Line, sizeof(Line), "Keys here (%s) are exact: down while you hold them,",
                 Keys.m_pHow);
        DrawLine(Line, kAttrHelpText, Row);
        DrawLine("any number at once; a tap shorter than a frame still counts.", kAttrHelpText,
                 Row + 1);
        return;
    }
    snprintf(Line, sizeof(Line), "Keys here (%s): the terminal sends no releases, so a held key",
             Keys.m_pHow);
    DrawLine(Line, kAttrHelpText, Row);
    DrawLine("stays down until its repeats stop (a tap: half a second); fire with Space.",
             kAttrHelpText, Row + 1);
}

void DrawHelp(const SKeyReading& Keys)
{
    DrawHelpFrame();
    int Row = kHelpTop + 1;
    DrawLine("Destroy the raiders, wave after wave; three unhealed hits end the game.",
             kAttrHelpText, Row++);

    for (unsigned i = 0; i < kNumControlDefs; ++i)
    {
        const SControlDef& Def = kControlDefs[i];
        if (!(Def.m_Platforms & kThisPlatform))
            continue;
        DrawLine(Def.m_Keys, kAttrHelpKey, Row);
        const SSpan Action = {kAttrHelpText, Def.m_Action};
        DrawSpans(&Action, 1, kHelpText + kKeyWidth, Row++);
    }

    DrawKeyReading(Keys, Row);
    Row += 2;

    // The pick-ups and the radar's blips in the colours they have on screen.
    const SSpan PickUps[] = {
        {kAttrHelpText, "Pick-ups: "},
        {kAttrBlipHeal, "+"},
        {kAttrHelpText, " heals a crack  "},
        {kAttrBlipPower, "^"},
        {kAttrHelpText, " power: shots pierce  "},
        {kAttrBlipSpread, "V"},
        {kAttrHelpText, " spread: three shots"},
    };
    DrawSpans(PickUps, sizeof(PickUps) / sizeof(PickUps[0]), kHelpText, Row++);
    DrawLine("POWER and SPREAD light up while you have them; a hit takes both away.", kAttrHelpText,
             Row++);
    const SSpan Radar[] = {
        {kAttrHelpText, "Radar, top right, ahead is up: "},
        {kAttrRadarFrame, "O"},
        {kAttrHelpText, " you  "},
        {kAttrBlipShip, "X"},
        {kAttrHelpText, " ship  "},
        {kAttrBlipBoss, "X"},
        {kAttrHelpText, " boss  "},
        {kAttrBlipShot, "*"},
        {kAttrHelpText, " shot  "},
        {kAttrBlipHeal, "+"},
        {kAttrBlipPower, "^"},
        {kAttrBlipSpread, "V"},
        {kAttrHelpText, " pick-ups"},
    };
    DrawSpans(Radar, sizeof(Radar) / sizeof(Radar[0]), kHelpText, Row++);

    DrawLine("The game waits while this shows. Any key goes back to it; Esc ends.", kAttrHelpKey,
             kHelpTop + kHelpHeight - 2);
}
