// terminalkeys -- the terminal's key source, tied to the screen's set-up, give-back and resume.
//
// Started once the screen is up: it asks the terminal about the keyboard protocol (the answer
// arrives while the game loads; the protocol is pushed as soon as it is known), installs itself as
// the key-state source the keyboard polls, and becomes the terminal's input (terminalinput.h): the
// protocol is popped before every give-back (signal handlers included), pushed again after a
// resume with every key up, and every key goes up after the assertion box has read the input.
#pragma once

// false when the terminal is not open
bool        TerminalKeysStart();
// what key input the terminal gets ("keyboard protocol", "autorepeat hold" ...)
const char* TerminalKeysDescribe();
// keys are down exactly while held (false: the hold rule, or not started)
bool        TerminalKeysAreExact();
