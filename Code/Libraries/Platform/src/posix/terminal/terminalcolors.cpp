// terminalcolors -- console colour attributes as terminal colour codes.
#include "terminalcolors.h"

#include "formatdecimal.h"

#include <strings.h>

// Turns console colour nibbles into the decimal SGR parameters a terminal reads, and picks the
// colour mode and palette from setting strings. FormatColorParameters joins up to two sides, each
// either a 16-colour code found through AnsiColorIndex or an RGB triple looked up in the given
// palette. Nothing here keeps state between calls, and the text goes into the caller's buffer.
const SRgb kConsolePalette[16] = {
    {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
    {128, 0, 0},     {128, 0, 128},   {128, 128, 0},   {192, 192, 192},
    {128, 128, 128}, {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
};

const SRgb kModernConsolePalette[16] = {
    {12, 12, 12},    {0, 55, 218},    {19, 161, 14},   {58, 150, 221},
    {197, 15, 31},   {136, 23, 152},  {193, 156, 0},   {204, 204, 204},
    {118, 118, 118}, {59, 120, 255},  {22, 198, 12},   {97, 214, 214},
    {231, 72, 86},   {180, 0, 158},   {249, 241, 165}, {242, 242, 242},
};

unsigned AnsiColorIndex(unsigned ConsoleColor)
{
    // Mask 0xA keeps green and intensity in place while red and blue trade places: 12 (bright red)
    // gives 8 | 1 = 9, which ForegroundSgr turns into 91.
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

// The longest side, such as 38;2;255;255;255, takes 16 bytes, so two sides with their separator
// take 33 of the caller's 40.
static unsigned FormatOneSide(ETerminalColorMode Mode, unsigned Color, bool IsBackground, char* pOut,
                              const SRgb* pPalette)
{
    if (Mode == ETCM_16)
        return FormatNumber(IsBackground ? BackgroundSgr(Color) : ForegroundSgr(Color), pOut);
    const SRgb& Rgb = pPalette[Color & 15];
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

unsigned FormatColorParameters(ETerminalColorMode Mode, int Foreground, int Background, char* pOut,
                               const SRgb* pPalette)
{
    unsigned Length = 0;
    if (Foreground >= 0)
        Length += FormatOneSide(Mode, unsigned(Foreground), false, pOut, pPalette);
    // The separator goes in only between two sides, since SGR reads an empty parameter as 0, a
    // reset. In 16-colour mode, foreground 12 on background 1 gives 91;44, length 5.
    if (Foreground >= 0 && Background >= 0)
        pOut[Length++] = ';';
    if (Background >= 0)
        Length += FormatOneSide(Mode, unsigned(Background), true, pOut + Length, pPalette);
    return Length;
}

ETerminalColorMode ChooseColorMode(const char* pSetting, const char* pColorTerm)
{
    // An explicit 16 is tested first so that it overrides COLORTERM; an unrecognised setting falls
    // through to COLORTERM.
    if (pSetting && strcasecmp(pSetting, "16") == 0)
        return ETCM_16;
    if (pSetting && (strcasecmp(pSetting, "truecolor") == 0 || strcasecmp(pSetting, "24bit") == 0))
        return ETCM_TrueColor;
    if (pColorTerm && (strcasecmp(pColorTerm, "truecolor") == 0 || strcasecmp(pColorTerm, "24bit") == 0))
        return ETCM_TrueColor;
    return ETCM_16;
}

const SRgb* ChoosePalette(const char* pSetting)
{
    // The result points at a constant table, so nobody frees it. FormatColorParameters defaults to
    // the classic palette, so this choice must be passed to it.
    return pSetting && strcasecmp(pSetting, "classic") == 0 ? kConsolePalette : kModernConsolePalette;
}
