// replay -- recording a game (--record FILE) and playing a recording back (--replay FILE).
//
// A recording is a step of the frame's key path: it notes the step the clock took and the keys
// whose state changed, and appends them to the file (format in replayfile.h). Playing back takes
// the seed from the file and, at the start of every frame, gives the clock (stepping by fixed
// amounts) the recorded step; in the key path the recorded keys replace the live ones. The
// same frames then run on the same inputs and the game passes through the same states; at the end
// the state is checked against the one recorded. A file that is damaged, cut short, or made by
// another version of the game is refused before the first frame, with the reason.
//
// A pause of the recorded game (stopped with Ctrl+Z and resumed, a question box waiting for its
// answer) is no frame's step: the frame after it is measured from the resume, so the recording
// holds that frame's usual step and the pause itself nowhere, and a replay plays straight through.
//
// In a terminal a replay runs at the pace it was recorded, except that no single recorded step is
// waited for longer than a second (the game still gets the whole step); headless it runs as fast as
// it can. Escape on the real keyboard ends a replay early, also in the middle of a wait; Ctrl+C and
// Ctrl+Z work as in a game. A replay can itself be recorded, which copies it.
//
// RunProgram calls, in this order:
//   LoadReplay     after reading the options: reads and checks the whole --replay file; its seed
//                  and frame count go into the options
//   StartReplay    after InitContent: checks the recording belongs to this game, starts --record
//   TickReplay     first thing in every frame
// and the frame's key path calls ApplyReplayKeys, then RecordReplayKeys.
//   FinishReplay   after the last frame: seals the recording with its end state, and checks that a
//                  replay that ran to its end reached the recorded one
#pragma once

#include <cstdint>

struct SKeySnapshot;
struct SProgramOptions;

// Reads --replay, if given; false with a reason.
bool LoadReplay(SProgramOptions* pOptions, char* pError, unsigned ErrorSize);
// Checks the content, opens --record; false with a reason.
bool StartReplay(uint32_t Seed, char* pError, unsigned ErrorSize);
// A replay: this frame's step, keys and pace.
void TickReplay();
// A replay: the recorded keys replace the live ones (Escape kept).
void ApplyReplayKeys(SKeySnapshot* pKeys);
// A recording: appends the frame's step and changed keys.
void RecordReplayKeys(const SKeySnapshot& Keys, float Step);
// End states written and checked; false with a reason.
bool FinishReplay(unsigned FrameCount, char* pError, unsigned ErrorSize);

// CRC-32 of the game's version text and the content InitContent built.
uint32_t GetGameFingerprint();
uint32_t GetStateHash(unsigned FrameCount);   // CRC-32 of the game state as --state writes it
