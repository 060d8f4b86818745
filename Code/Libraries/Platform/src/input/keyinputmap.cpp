// keyinputmap -- from the terminal's names for keys to Windows virtual-key codes.
#include "keyinputmap.h"

#include "keyinputevent.h"

// US layout punctuation: the unshifted character, its shifted form and the key's OEM code.
struct SPunctuationKey
{
    char     m_Plain;
    char     m_Shifted;
    unsigned m_VirtualKey;
};

static const SPunctuationKey kPunctuationKeys[] = {
    {';', ':', 186}, {'=', '+', 187}, {',', '<', 188}, {'-', '_', 189}, {'.', '>', 190}, {'/', '?', 191},
    {'`', '~', 192}, {'[', '{', 219}, {'\\', '|', 220}, {']', '}', 221}, {'\'', '"', 222},
};

// Shifted digits on the US layout, in the order of the digits 0 to 9.
static const char kShiftedDigits[] = ")!@#$%^&*(";

// Maps a printable ASCII character; sets *pShifted when the character needs Shift.
static unsigned MapPrintable(unsigned Character, bool* pShifted)
{
    *pShifted = false;
    if (Character == ' ')
        return EVK_Space;
    if (Character >= 'a' && Character <= 'z')
        return Character - 'a' + 'A';
    if (Character >= 'A' && Character <= 'Z')
    {
        *pShifted = true;
        return Character;
    }
    if (Character >= '0' && Character <= '9')
        return Character;
    for (unsigned Digit = 0; Digit < 10; ++Digit)
    {
        if (unsigned(kShiftedDigits[Digit]) == Character)
        {
            *pShifted = true;
            return '0' + Digit;
        }
    }
    for (const SPunctuationKey& Key : kPunctuationKeys)
    {
        if (unsigned(Key.m_Plain) == Character)
            return Key.m_VirtualKey;
        if (unsigned(Key.m_Shifted) == Character)
        {
            *pShifted = true;
            return Key.m_VirtualKey;
        }
    }
    return 0;
}

unsigned MapKittyKeyCode(unsigned Code)
{
    switch (Code)
    {
    case 8:
    case 127: return EVK_Backspace;
    case 9:   return EVK_Tab;
    case 13:  return EVK_Enter;
    case 27:  return EVK_Escape;
    }
    if (Code >= 32 && Code < 127)
    {
        bool Shifted;
        return MapPrintable(Code, &Shifted);
    }
    if (Code >= 57376 && Code <= 57387)   // F13 to F24
        return 124 + (Code - 57376);
    if (Code >= 57399 && Code <= 57408)   // keypad digits
        return 96 + (Code - 57399);
    switch (Code)
    {
    case 57358: return 20;    // Caps Lock
    case 57359: return 145;   // Scroll Lock
    case 57360: return 144;   // Num Lock
    case 57361: return 44;    // Print Screen
    case 57362: return 19;    // Pause
    case 57363: return 93;    // Menu
    case 57409: return 110;   // keypad decimal point
    case 57410: return 111;   // keypad divide
    case 57411: return 106;   // keypad multiply
    case 57412: return 109;   // keypad subtract
    case 57413: return 107;   // keypad add
    case 57414: return EVK_Enter;
    case 57416: return 108;   // keypad separator
    case 57417: return EVK_Left;
    case 57418: return EVK_Right;
    case 57419: return EVK_Up;
    case 57420: return EVK_Down;
    case 57421: return EVK_PageUp;
    case 57422: return EVK_PageDown;
    case 57423: return EVK_Home;
    case 57424: return EVK_End;
    case 57425: return EVK_Insert;
    case 57426: return EVK_Delete;
    case 57427: return EVK_Clear;   // keypad 5 without Num Lock
    case 57430: return 179;         // play/pause
    case 57432: return 178;         // stop
    case 57435: return 176;         // next track
    case 57436: return 177;         // previous track
    case 57438: return 174;         // volume down
    case 57439: return 175;         // volume up
    case 57440: return 173;         // mute
    case 57441: return EVK_LeftShift;
    case 57442: return EVK_LeftControl;
    case 57443: return EVK_LeftAlt;
    case 57444: return 91;          // left Super (Windows key)
    case 57447: return EVK_RightShift;
    case 57448: return EVK_RightControl;
    case 57449: return EVK_RightAlt;
    case 57450: return 92;          // right Super
    case 57453: return EVK_RightAlt;   // AltGr
    }
    return 0;
}

unsigned MapTildeKeyNumber(unsigned Number)
{
    switch (Number)
    {
    case 1:
    case 7:  return EVK_Home;
    case 2:  return EVK_Insert;
    case 3:  return EVK_Delete;
    case 4:
    case 8:  return EVK_End;
    case 5:  return EVK_PageUp;
    case 6:  return EVK_PageDown;
    case 11: case 12: case 13: case 14: case 15:
        return EVK_F1 + (Number - 11);             // F1 to F5
    case 17: case 18: case 19: case 20: case 21:
        return EVK_F1 + 5 + (Number - 17);         // F6 to F10
    case 23: case 24: case 25: case 26:
        return EVK_F1 + 10 + (Number - 23);        // F11 to F14
    case 28: case 29:
        return EVK_F1 + 14 + (Number - 28);        // F15, F16
    case 31: case 32: case 33: case 34:
        return EVK_F1 + 16 + (Number - 31);        // F17 to F20
    case 57427: return EVK_Clear;
    }
    return 0;
}

unsigned MapCsiFinalKey(char Final)
{
    switch (Final)
    {
    case 'A': return EVK_Up;
    case 'B': return EVK_Down;
    case 'C': return EVK_Right;
    case 'D': return EVK_Left;
    case 'E': return EVK_Clear;
    case 'F': return EVK_End;
    case 'H': return EVK_Home;
    case 'P': return EVK_F1;
    case 'Q': return EVK_F1 + 1;
    case 'S': return EVK_F1 + 3;
    }
    return 0;
}

unsigned MapSs3FinalKey(char Final)
{
    if (Final >= 'p' && Final <= 'y')   // keypad digits in application keypad mode
        return 96 + unsigned(Final - 'p');
    switch (Final)
    {
    case 'M': return EVK_Enter;         // keypad Enter
    case 'R': return EVK_F1 + 2;        // F3, unambiguous in this form
    case 'j': return 106;
    case 'k': return 107;
    case 'l': return 108;
    case 'm': return 109;
    case 'n': return 110;
    case 'o': return 111;
    }
    return MapCsiFinalKey(Final);
}

unsigned MapLegacyByte(unsigned char Byte, unsigned* pModifiers)
{
    switch (Byte)
    {
    case 0:
        *pModifiers |= EKM_Ctrl;
        return EVK_Space;
    case 8:
    case 127: return EVK_Backspace;
    case 9:   return EVK_Tab;
    case 10:
    case 13:  return EVK_Enter;
    case 27:  return EVK_Escape;
    case 28: *pModifiers |= EKM_Ctrl; return 220;   // Ctrl+backslash
    case 29: *pModifiers |= EKM_Ctrl; return 221;   // Ctrl+]
    case 30: *pModifiers |= EKM_Ctrl; return '6';   // Ctrl+^
    case 31: *pModifiers |= EKM_Ctrl; return 189;   // Ctrl+_
    }
    if (Byte < 32)
    {
        *pModifiers |= EKM_Ctrl;
        return 'A' + (Byte - 1);
    }
    if (Byte < 127)
    {
        bool Shifted;
        const unsigned VirtualKey = MapPrintable(Byte, &Shifted);
        if (Shifted)
            *pModifiers |= EKM_Shift;
        return VirtualKey;
    }
    return 0;
}
