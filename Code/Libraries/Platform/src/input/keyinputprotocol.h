// keyinputprotocol -- the bytes that ask a terminal about the keyboard protocol and win32-input-mode
// and turn them on and off.
//
// The protocol reports every key as an escape sequence with press, repeat and release events.
// The flags pushed are 1 (unambiguous Escape and Ctrl keys), 2 (repeat and release events) and
// 8 (every key, modifier keys alone included, as an escape sequence). The main and alternate
// screens keep separate flag stacks: push after entering the alternate screen, pop before leaving it.
#pragma once

static const unsigned kKeyProtocolFlags = 11;
static const unsigned kKeyProtocolReleaseFlag = 2;

// win32-input-mode (Windows Terminal, also through ssh) reports every key down and up as a console
// key record, CSI Vk ; Sc ; Uc ; Kd ; Cs ; Rc _, once asked with its private mode; a terminal that
// knows the mode answers the mode query (CSI ? 9001 $ p) with CSI ? 9001 ; 1 or 2 $ y.
static const int kWin32InputMode = 9001;

// the flags, win32-input-mode, then primary device attributes
inline constexpr char kKeyProtocolQuery[] = "\x1b[?u\x1b[?9001$p\x1b[c";
// push the flags above
inline constexpr char kKeyProtocolPush[]  = "\x1b[>11u";
// ask which flags took, after a push
inline constexpr char kKeyProtocolCheck[] = "\x1b[?u";
// pop one entry: the terminal's own keys again
inline constexpr char kKeyProtocolPop[]   = "\x1b[<u";
// key records from now on
inline constexpr char kWin32InputModeOn[]  = "\x1b[?9001h";
// the terminal's own keys again
inline constexpr char kWin32InputModeOff[] = "\x1b[?9001l";
