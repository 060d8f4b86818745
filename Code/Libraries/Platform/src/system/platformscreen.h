// platformscreen -- the game's screen and live keys, whatever the platform shows them on.
//
// On POSIX the screen is the terminal (raw mode, alternate screen, signals, the terminal's key
// source); on Windows it is the console. Open takes the screen for the game and installs the
// console the renderer writes to; StartKeys installs the live key-state source the keyboard reads;
// Close gives everything back as it was and prints the reports kept while the game had the screen.
// WaitForInput is the frame cap's wait: a key typed during it ends it at once, so the frame that
// follows sees the key without waiting for its turn. Repaint is Ctrl+L's: whatever else wrote to
// the screen meanwhile, the next present draws every cell again. DescribeKeys says how the keys
// are read, for the help shown to the player: exactly (true presses and releases), or by the
// hold rule of a terminal that reports no releases. RunFrames turns the frames: the program's own
// loop everywhere but in a browser page, which must get control back after every frame and calls
// the next at a display refresh (the wait then only names the deadline of the next frame).
#pragma once

#include <cstdint>

// false with a reason when there is no screen to take
bool PlatformScreenOpen(char* pError, unsigned ErrorSize);
// the screen's keys become the live key source; false when not open
bool PlatformScreenStartKeys();
// gives the screen back; again: nothing
void PlatformScreenClose();
// waits until the timer reaches Counter or the screen's input arrives; true when input ended it
// early
bool PlatformScreenWaitForInput(uint64_t Counter);
// the next present draws every cell again; nothing when not open
void PlatformScreenRepaint();
// how the keys are read now ("keyboard protocol"); *pExact false for the hold rule
const char* PlatformScreenDescribeKeys(bool* pExact);

typedef bool (*FrameFunction)();   // runs one frame; false once no frame follows
typedef int (*EndFunction)();      // ends the run; its exit status

// Frame until it answers false, then End's status; in a page the page's refreshes call Frame, and
// this never returns
int PlatformScreenRunFrames(FrameFunction Frame, EndFunction End);
// timer counts a frame may start before its deadline and still be on time: half a display refresh
// in a page, else 0
uint64_t PlatformScreenFrameSlack();
