// keyinputprotocol -- the bytes that ask a terminal about the keyboard protocol and turn it on and off.
//
// The protocol reports every key as an escape sequence with press, repeat and release events.
// The flags pushed are 1 (unambiguous Escape and Ctrl keys), 2 (repeat and release events) and
// 8 (every key, modifier keys alone included, as an escape sequence). The main and alternate
// screens keep separate flag stacks: push after entering the alternate screen, pop before leaving it.
#pragma once

static const unsigned kKeyProtocolFlags = 11;
static const unsigned kKeyProtocolReleaseFlag = 2;

inline constexpr char kKeyProtocolQuery[] = "\x1b[?u\x1b[c";   // the flags, then primary device attributes
inline constexpr char kKeyProtocolPush[]  = "\x1b[>11u";       // push the flags above
inline constexpr char kKeyProtocolCheck[] = "\x1b[?u";         // ask which flags took, after a push
inline constexpr char kKeyProtocolPop[]   = "\x1b[<u";         // pop one entry: the terminal's own keys again
