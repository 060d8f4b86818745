// keypath -- the road of a key, once per frame: from the live source to the keyboard's snapshot.
#pragma once

// --keys: a script whose keys are held beside the live ones; false, with the reason, when it
// cannot be read.
bool LoadKeyScript(const char* pFileName, char* pError, unsigned ErrorSize);
// The frame's keys, from the live source through the script, the replay and the recording to the
// keyboard.
void TickKeys(float DeltaTime);
