// platformuserstate -- small files of a player's own state kept from one run to the next (the best
// results), in the platform's usual place for a user's state:
//   POSIX     $XDG_STATE_HOME/quarnix/NAME, else $HOME/.local/state/quarnix/NAME
//   Windows   %LOCALAPPDATA%\Quarnix\NAME
//   browser   the page's local storage, under the key "quarnix/NAME"
// A read takes the whole file or nothing. A write replaces the file whole: the bytes go to a new
// file beside it, which is renamed over the old one only once every byte and the close succeeded,
// so a write cut short (a full disk, a read-only home) leaves the old file as it was. The folder is
// made on the first write. Error texts are one line without the place, for the caller to put after
// it (PlatformUserStateWhere names the place).
#pragma once

#include <cstddef>

enum EUserStateRead
{
    EUSR_Read,      // the bytes are there
    EUSR_Missing,   // nothing kept yet (no file, or no place at all)
    EUSR_Failed,    // something is there but cannot be read; the reason is in the error buffer
};

// Where NAME is kept, for messages; false when the platform has no place (no home).
bool           PlatformUserStateWhere(const char* pName, char* pWhere, unsigned WhereSize);
// The bytes plus a 0 (delete[]) when EUSR_Read.
EUserStateRead PlatformReadUserState(const char* pName, size_t Largest, char** ppBytes,
                                     size_t* pSize, char* pError, unsigned ErrorSize);
// Replaces NAME whole; false with a reason, the old bytes kept.
bool           PlatformWriteUserState(const char* pName, const void* pBytes, size_t Size,
                                      char* pError, unsigned ErrorSize);
