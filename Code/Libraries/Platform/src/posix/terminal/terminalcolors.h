// terminalcolors -- console colour attributes as terminal colour codes (SGR parameters).
//
// A console attribute nibble has blue 1, green 2, red 4 and intensity 8; the terminal's 16
// colours count red 1, green 2, blue 4, so the two outer bits swap. Intensity selects the bright
// range (90-97 foreground, 100-107 background), never bold, which would change the font. In
// true-colour mode each nibble becomes the exact RGB value of a console palette, so the picture
// looks the same whatever palette the terminal has. Two palettes, in console index order 0 to 15:
//   modern (the game's default; the console's scheme of today, which reads far better: the help
//   line is a clear blue, the warning light red on a dark red)
//     0C0C0C 0037DA 13A10E 3A96DD C50F1F 881798 C19C00 CCCCCC
//     767676 3B78FF 16C60C 61D6D6 E74856 B4009E F9F1A5 F2F2F2
//   classic (QUARNIX_PALETTE=classic: the console of old, pure blue on black)
//     000000 000080 008000 008080 800000 800080 808000 C0C0C0
//     808080 0000FF 00FF00 00FFFF FF0000 FF00FF FFFF00 FFFFFF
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

// the classic palette: console colour index (0 to 15) to RGB
extern const SRgb kConsolePalette[16];
// the modern palette, in the same order
extern const SRgb kModernConsolePalette[16];

// 0 to 15 console order to 0 to 15 ANSI order (bright at 8)
unsigned AnsiColorIndex(unsigned ConsoleColor);
// 30-37 or 90-97
unsigned ForegroundSgr(unsigned ConsoleColor);
// 40-47 or 100-107
unsigned BackgroundSgr(unsigned ConsoleColor);

// SGR parameters (without "ESC [" and "m") setting the foreground and/or background of a colour
// nibble pair; returns the length written into pOut (at most 40 bytes, not terminated).
// True colour takes its values from pPalette (16 entries).
unsigned FormatColorParameters(ETerminalColorMode Mode, int Foreground, int Background, char* pOut,
                               const SRgb* pPalette = kConsolePalette);   // -1: leave that side

// The mode a setting names: "16", "truecolor" or "24bit" (any case) win; otherwise COLORTERM's
// "truecolor" or "24bit" select true colour, anything else the 16 colours. Either may be null.
ETerminalColorMode ChooseColorMode(const char* pSetting, const char* pColorTerm);

// The palette a QUARNIX_PALETTE setting names: "classic" (any case), else the modern one. May be null.
const SRgb* ChoosePalette(const char* pSetting);
