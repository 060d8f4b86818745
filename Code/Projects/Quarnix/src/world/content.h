// content -- the whole game world, built in code at start-up.
//
// Nothing is read from files: InitContent writes the sound definitions, appends the wave table,
// builds every mesh, fills every pool and single entity and registers them in g_Entities. It runs
// once; StartGame only resets entity state.
#pragma once

// Builds everything, registers every entity, then validates the registry; nothing once built.
void InitContent();
