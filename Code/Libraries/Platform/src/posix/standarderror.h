// standarderror -- standard error muted for the libraries beneath the program while the program's
// own texts still reach it.
//
// The sound libraries (ALSA, JACK, OpenAL Soft itself) print their complaints on standard error,
// which on a terminal lands in the middle of the game's screen, so device calls run with descriptor 2
// on /dev/null. A device may be opened on a thread of its own while the game goes on; a report the
// program writes meanwhile (PlatformStandardError, or debugger output that goes to standard error)
// goes to the descriptor the mute saved, so nothing of the program's own is lost.
//
//     descriptor 2  ->  /dev/null        what the libraries print
//     saved copy    ->  standard error   what the program writes, until the last restore
#pragma once

// descriptor 2 to /dev/null until the matching restore; mutes nest, from any thread
void MuteStandardError();
// undoes one mute; the last puts descriptor 2 back
void RestoreStandardError();
