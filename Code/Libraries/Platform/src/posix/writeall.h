// writeall -- writing bytes to a descriptor in full, safe inside signal handlers.
//
// All three use only write() and strlen(), both async-signal-safe, and touch no state of their
// own, so the terminal's signal handlers and the assertion paths may call them at any time. An
// interrupted write (EINTR) is tried again; a short write goes on with the rest. Any other error
// stops them; a write that takes nothing stops them too, with errno 0, so that a descriptor that
// accepts no bytes never loops forever. A blocking descriptor thus gets everything or fails; a
// non-blocking one stops with errno EAGAIN (or EWOULDBLOCK) when it is full.
#pragma once

#include <cstddef>

// the bytes written before done or refused; errno says why when short
size_t WriteUntilRefused(int Fd, const void* pBytes, size_t Count);
// true when all Count bytes were written
bool   WriteAll(int Fd, const void* pBytes, size_t Count);
// WriteAll of a zero-terminated text
bool   WriteAllText(int Fd, const char* pText);
