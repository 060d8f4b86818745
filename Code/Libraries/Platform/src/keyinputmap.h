// keyinputmap -- from the terminal's names for keys to Windows virtual-key codes.
//
// Letters map to their upper-case codes (65 to 90), digits to 48 to 57, punctuation to the US
// layout's OEM codes. A result of 0 means the key has no virtual-key code here and is dropped.
// Left and right modifier keys keep their own codes (160 to 165); the polled state folds them into
// Shift 16, Control 17 and Alt 18.
#pragma once

enum EVirtualKey
{
    EVK_Backspace = 8,
    EVK_Tab       = 9,
    EVK_Clear     = 12,
    EVK_Enter     = 13,
    EVK_Shift     = 16,
    EVK_Control   = 17,
    EVK_Alt       = 18,
    EVK_Escape    = 27,
    EVK_Space     = 32,
    EVK_PageUp    = 33,
    EVK_PageDown  = 34,
    EVK_End       = 35,
    EVK_Home      = 36,
    EVK_Left      = 37,
    EVK_Up        = 38,
    EVK_Right     = 39,
    EVK_Down      = 40,
    EVK_Insert    = 45,
    EVK_Delete    = 46,
    EVK_F1        = 112,
    EVK_LeftShift    = 160,
    EVK_RightShift   = 161,
    EVK_LeftControl  = 162,
    EVK_RightControl = 163,
    EVK_LeftAlt      = 164,
    EVK_RightAlt     = 165,
};

unsigned MapKittyKeyCode(unsigned Code);                                   // a protocol key number (unshifted codepoint or functional key)
unsigned MapTildeKeyNumber(unsigned Number);                               // the number of "CSI number ~"
unsigned MapCsiFinalKey(char Final);                                       // the final of "CSI 1 ; mods X" (arrows, Home, End, F1 to F4)
unsigned MapSs3FinalKey(char Final);                                       // the final of "ESC O X" (cursor and keypad application modes)
unsigned MapLegacyByte(unsigned char Byte, unsigned* pModifiers);          // a plain byte (text or control); adds implied Shift or Ctrl to *pModifiers
