// terminalcolors -- console colour attributes as terminal colour codes.
#include "terminalcolors.h"

#include "formatdecimal.h"

#include <strings.h>

const SRgb kConsolePalette[16] = {
    {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
    {128, 0, 0},     {128, 0, 128},   {128, 128, 0},   {192, 192, 192},
    {128, 128, 128}, {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
};

unsigned AnsiColorIndex(unsigned ConsoleColor)
{
    return (ConsoleColor & 0xA) | ((ConsoleColor & 1) << 2) | ((ConsoleColor & 4) >> 2);
}

unsigned ForegroundSgr(unsigned ConsoleColor)
{
    unsigned Ansi = AnsiColorIndex(ConsoleColor & 15);
    return Ansi < 8 ? 30 + Ansi : 90 + Ansi - 8;
}

unsigned BackgroundSgr(unsigned ConsoleColor)
{
    unsigned Ansi = AnsiColorIndex(ConsoleColor & 15);
    return Ansi < 8 ? 40 + Ansi : 100 + Ansi - 8;
}

// A parameter here has at most three digits; the zero FormatDecimal ends with is overwritten by
// what follows or lies within the 40 bytes the caller provides.
static unsigned FormatNumber(unsigned Value, char* pOut)
{
    return FormatDecimal(pOut, 4, Value);
}

static unsigned FormatOneSide(ETerminalColorMode Mode, unsigned Color, bool IsBackground, char* pOut)
{
    if (Mode == ETCM_16)
        return FormatNumber(IsBackground ? BackgroundSgr(Color) : ForegroundSgr(Color), pOut);
    const SRgb& Rgb = kConsolePalette[Color & 15];
    unsigned Length = 0;
    pOut[Length++] = IsBackground ? '4' : '3';
    pOut[Length++] = '8';
    pOut[Length++] = ';';
    pOut[Length++] = '2';
    pOut[Length++] = ';';
    Length += FormatNumber(Rgb.m_Red, pOut + Length);
    pOut[Length++] = ';';
    Length += FormatNumber(Rgb.m_Green, pOut + Length);
    pOut[Length++] = ';';
    Length += FormatNumber(Rgb.m_Blue, pOut + Length);
    return Length;
}

unsigned FormatColorParameters(ETerminalColorMode Mode, int Foreground, int Background, char* pOut)
{
    unsigned Length = 0;
    if (Foreground >= 0)
        Length += FormatOneSide(Mode, unsigned(Foreground), false, pOut);
    if (Foreground >= 0 && Background >= 0)
        pOut[Length++] = ';';
    if (Background >= 0)
        Length += FormatOneSide(Mode, unsigned(Background), true, pOut + Length);
    return Length;
}

ETerminalColorMode ChooseColorMode(const char* pSetting, const char* pColorTerm)
{
    if (pSetting && strcasecmp(pSetting, "16") == 0)
        return ETCM_16;
    if (pSetting && (strcasecmp(pSetting, "truecolor") == 0 || strcasecmp(pSetting, "24bit") == 0))
        return ETCM_TrueColor;
    if (pColorTerm && (strcasecmp(pColorTerm, "truecolor") == 0 || strcasecmp(pColorTerm, "24bit") == 0))
        return ETCM_TrueColor;
    return ETCM_16;
}
