// keyinputmap -- from the terminal's names for keys to Windows virtual-key codes.
//
// Letters map to their upper-case codes (65 to 90), digits to 48 to 57, punctuation to the US
// layout's OEM codes. A result of 0 means the key has no virtual-key code here and is dropped.
// Left and right modifier keys keep their own codes (160 to 165); the polled state folds them into
// Shift 16, Control 17 and Alt 18.
#pragma once

#include "virtualkeys.h"

// a protocol key number (unshifted codepoint or functional key)
unsigned MapKittyKeyCode(unsigned Code);
// the number of "CSI number ~"
unsigned MapTildeKeyNumber(unsigned Number);
// the final of "CSI 1 ; mods X" (arrows, Home, End, F1 to F4)
unsigned MapCsiFinalKey(char Final);
// the final of "ESC O X" (cursor and keypad application modes)
unsigned MapSs3FinalKey(char Final);
// a plain byte (text or control); adds implied Shift or Ctrl to *pModifiers
unsigned MapLegacyByte(unsigned char Byte, unsigned* pModifiers);
