// statedump -- the game state as JSON, written at the end of a run for tests and replays.
//
// One object: "frame", "waveNumber", "waveIndex", "speedScale", "hasPower", "hasSpread", "player"
// {"location", "orientation", "dead", "damage" 0 to 2}, the arrays "ships", "bosses", "shots",
// "explosions", "spawnEffects" of live slots only, each {"slot", "location", "orientation",
// "timer"} with shots adding "owner" ("player", "ship N", "boss N" or null) and "piercing", and
// "powerUps" {"heal", "spread", "power"}, each null or its location. Vectors are [x, y, z]. Floats
// carry 9 significant digits, so each reads back to the same float; a value that is not finite is
// written as null. "waveIndex" is the running wave's index in the wave table, or null.
#pragma once

#include <cstddef>

class IDataStream;

// Writes the JSON object and a final newline; false when a write failed.
bool WriteState(IDataStream& Stream, unsigned int Frame);
// The same as one zero-terminated text, kept until the next call; null when it does not fit.
const char* GetStateText(unsigned int Frame, size_t* pLength);
// The same into a new file at pPath; false with a reason when it is not written whole.
bool WriteStateFile(const char* pPath, unsigned int Frame,
                    char* pError, unsigned ErrorSize);
