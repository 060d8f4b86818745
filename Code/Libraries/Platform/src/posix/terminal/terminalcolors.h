// terminalcolors -- console colour attributes as terminal colour codes (SGR parameters).
//
// A console attribute nibble has blue 1, green 2, red 4 and intensity 8; the terminal's 16
// colours count red 1, green 2, blue 4, so the two outer bits swap. Intensity selects the bright
// range (90-97 foreground, 100-107 background), never bold, which would change the font. In
// true-colour mode each nibble becomes the classic console palette's exact RGB value, so the
// picture looks the same whatever palette the terminal has.
#pragma once

enum ETerminalColorMode
{
    ETCM_16,          // the terminal's 16 palette colours
    ETCM_TrueColor,   // 24-bit RGB of the console palette
};

struct SRgb
{
    unsigned char m_Red;
    unsigned char m_Green;
    unsigned char m_Blue;
};

extern const SRgb kConsolePalette[16];   // console colour index (0 to 15) to RGB

unsigned AnsiColorIndex(unsigned ConsoleColor);      // 0 to 15 console order to 0 to 15 ANSI order (bright at 8)
unsigned ForegroundSgr(unsigned ConsoleColor);       // 30-37 or 90-97
unsigned BackgroundSgr(unsigned ConsoleColor);       // 40-47 or 100-107

// SGR parameters (without "ESC [" and "m") setting the foreground and/or background of a colour
// nibble pair; returns the length written into pOut (at most 40 bytes, not terminated).
unsigned FormatColorParameters(ETerminalColorMode Mode, int Foreground, int Background, char* pOut);   // -1: leave that side

// The mode a setting names: "16", "truecolor" or "24bit" (any case) win; otherwise COLORTERM's
// "truecolor" or "24bit" select true colour, anything else the 16 colours. Either may be null.
ETerminalColorMode ChooseColorMode(const char* pSetting, const char* pColorTerm);
