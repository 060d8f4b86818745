// escapetext -- bytes from a file made safe to show in a message on a terminal.
//
// A file's bytes may hold escape sequences that would retitle, recolour or clear the terminal a
// message is printed on. Printable ASCII is kept; a backslash becomes "\\", and every other byte
// (controls, DEL, bytes above 127) becomes "\xNN" with two lower-case hex digits.
#pragma once

#include <cstddef>

// as much of the escaped bytes as fits whole, zero-terminated
void EscapeText(const char* pBytes, size_t Length, char* pOut, unsigned OutSize);
