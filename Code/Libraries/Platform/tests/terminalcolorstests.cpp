// Tests of the colour mapping: console attribute nibbles to terminal colour codes.
#include "terminalcolors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// Turns one colour pair into the text that FormatColorParameters writes, so the mapping tests can
// compare plain strings. A colour of -1 leaves that side out, and the palette is the classic one
// unless a test passes another. The mode and palette tests further down call their choosing
// functions directly.
std::string Parameters(ETerminalColorMode Mode, int Foreground, int Background,
                       const SRgb* pPalette = kConsolePalette)
{
    char Text[64];
    // The returned count sets the string's length, so no terminator is relied on. The longest
    // list, both sides in true colour with three-digit values, is 16 + 1 + 16 = 33 characters,
    // well within the buffer.
    return std::string(Text, FormatColorParameters(Mode, Foreground, Background, Text, pPalette));
}

} // namespace

// Every console colour, as foreground and background, in both modes.
TEST(TerminalColors, MapsAllSixteenColours)
{
    struct SCase
    {
        const char* m_Name;
        const char* m_Foreground16;
        const char* m_Background16;
        const char* m_Rgb;
    };
    // The position in the table is the console colour number, so the order matters. Console bit 0
    // is blue and bit 2 is red, while terminal codes have them the other way round: colour 1 gives
    // 34 and colour 4 gives 31. Bit 3 moves the code to the 90 or 100 range.
    const SCase Cases[16] = {
        {"black", "30", "40", "0;0;0"},           {"blue", "34", "44", "0;0;128"},
        {"green", "32", "42", "0;128;0"},         {"cyan", "36", "46", "0;128;128"},
        {"red", "31", "41", "128;0;0"},           {"magenta", "35", "45", "128;0;128"},
        {"brown", "33", "43", "128;128;0"},       {"light grey", "37", "47", "192;192;192"},
        {"dark grey", "90", "100", "128;128;128"}, {"bright blue", "94", "104", "0;0;255"},
        {"bright green", "92", "102", "0;255;0"}, {"bright cyan", "96", "106", "0;255;255"},
        {"bright red", "91", "101", "255;0;0"},   {"bright magenta", "95", "105", "255;0;255"},
        {"yellow", "93", "103", "255;255;0"},     {"white", "97", "107", "255;255;255"},
    };
    for (int Color = 0; Color < 16; ++Color)
    {
        const SCase& Case = Cases[Color];
        SCOPED_TRACE(Case.m_Name);
        EXPECT_EQ(Parameters(ETCM_16, Color, -1), Case.m_Foreground16);
        EXPECT_EQ(Parameters(ETCM_16, -1, Color), Case.m_Background16);
        EXPECT_EQ(Parameters(ETCM_TrueColor, Color, -1), std::string("38;2;") + Case.m_Rgb);
        EXPECT_EQ(Parameters(ETCM_TrueColor, -1, Color), std::string("48;2;") + Case.m_Rgb);
    }
}

// Both sides at once make one parameter list; bright red on red is the heads-up warning colour.
TEST(TerminalColors, CombinesBothSides)
{
    // 12 is 8 + 4, bright plus red, giving 90 + 1; the plain red background 4 gives 40 + 1.
    EXPECT_EQ(Parameters(ETCM_16, 12, 4), "91;41");
    EXPECT_EQ(Parameters(ETCM_TrueColor, 12, 4), "38;2;255;0;0;48;2;128;0;0");
    EXPECT_EQ(Parameters(ETCM_16, -1, -1), "");
}

// The setting wins over what the terminal announces; without either, 16 colours.
TEST(TerminalColors, ChoosesTheMode)
{
    struct SCase
    {
        const char*        m_Setting;
        const char*        m_ColorTerm;
        ETerminalColorMode m_Expected;
    };
    // Setting names match in any letter case, and an unknown one such as "nonsense" counts as
    // unset, so the announcement decides.
    const SCase Cases[] = {
        {nullptr, nullptr, ETCM_16},          {nullptr, "truecolor", ETCM_TrueColor},
        {nullptr, "24bit", ETCM_TrueColor},   {nullptr, "yes", ETCM_16},
        {"16", "truecolor", ETCM_16},         {"TrueColor", nullptr, ETCM_TrueColor},
        {"24bit", "", ETCM_TrueColor},        {"nonsense", "truecolor", ETCM_TrueColor},
    };
    for (const SCase& Case : Cases)
        EXPECT_EQ(ChooseColorMode(Case.m_Setting, Case.m_ColorTerm), Case.m_Expected)
            << (Case.m_Setting ? Case.m_Setting : "(unset)") << " / " << (Case.m_ColorTerm ? Case.m_ColorTerm : "(unset)");
}

// The modern palette, as the terminal gets it in true colour, and which palette a setting names.
TEST(TerminalColors, ModernPalette)
{
    const char* const Hex[16] = {"0C0C0C", "0037DA", "13A10E", "3A96DD", "C50F1F", "881798", "C19C00", "CCCCCC",
                                 "767676", "3B78FF", "16C60C", "61D6D6", "E74856", "B4009E", "F9F1A5", "F2F2F2"};
    for (int Color = 0; Color < 16; ++Color)
    {
        // The bytes are red, green, blue from the top: "3B78FF" becomes "59;120;255".
        const unsigned long Value = strtoul(Hex[Color], nullptr, 16);
        const std::string Rgb = std::to_string(Value >> 16) + ";" + std::to_string((Value >> 8) & 255) + ";" +
                                std::to_string(Value & 255);
        EXPECT_EQ(Parameters(ETCM_TrueColor, Color, -1, kModernConsolePalette), "38;2;" + Rgb) << Color;
        EXPECT_EQ(Parameters(ETCM_TrueColor, -1, Color, kModernConsolePalette), "48;2;" + Rgb) << Color;
    }
    // In 16-colour mode the palette has no effect: colour 9 is still 94.
    EXPECT_EQ(Parameters(ETCM_16, 9, -1, kModernConsolePalette), "94");

    // These compare pointers, so the very same table must come back, not an equal copy.
    EXPECT_EQ(ChoosePalette(nullptr), kModernConsolePalette);
    EXPECT_EQ(ChoosePalette(""), kModernConsolePalette);
    EXPECT_EQ(ChoosePalette("modern"), kModernConsolePalette);
    EXPECT_EQ(ChoosePalette("Classic"), kConsolePalette);
}
