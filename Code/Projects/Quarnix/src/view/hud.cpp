// hud -- the heads-up text over the picture. The columns are fixed, not computed from the texts: a
// wave number of two digits runs on to the right.
#include "hud.h"

#include "asciirenderer.h"
#include "colors.h"
#include "entities.h"
#include "simplestring.h"
#include "waves.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------
// Row 24, column 18.
static const char kTitleLine[] = "Quarnix - hold the plain against the raiders";
static_assert(sizeof(kTitleLine) - 1 == 44, "the title line fills 44 columns");

//----------------------------------------------------------------------------------
// Drawing
//----------------------------------------------------------------------------------
void DrawHud()
{
    SimpleString WaveLine = SimpleString::PrintF("Wave: %d", g_WaveNumber);
    if (g_Player.m_Dead)
    {
        g_Renderer.DrawString("You have died!", kAttrHudAlert, 33, 20);
        g_Renderer.DrawString(WaveLine.CStr(), kAttrHudInfo, 36, 21);
        g_Renderer.DrawString("Press Esc to end or Enter to try again.", kAttrHudHelp, 20, 22);
    }
    else
    {
        g_Renderer.DrawString("WASD/Arrow Keys: Move   Space: Fire", kAttrHudInfo, 23, 20);
        g_Renderer.DrawString(WaveLine.CStr(), kAttrHudInfo, 36, 21);
        g_Renderer.DrawString("POWER", g_HasPower ? kAttrHudAlert : kAttrHudInactive, 16, 21);
        g_Renderer.DrawString("SPREAD", g_HasSpread ? kAttrHudAlert : kAttrHudInactive, 59, 21);
        g_Renderer.DrawString("Press Esc to end.", kAttrHudHelp, 32, 22);
    }
    g_Renderer.DrawString(kTitleLine, kAttrTitle, 18, 24);
}
