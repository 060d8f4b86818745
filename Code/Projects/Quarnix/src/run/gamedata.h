// gamedata -- where the game looks for its sound files.
//
// A sound file is first opened by its plain name, against the working directory. When it is not
// there, the data folders are searched in this order:
//   1. QUARNIX_DATA_DIR when it is set and not empty, and then nothing else: a setting the player
//      made wins over the program's own guesses, and a wrong one shows up as missing sounds;
//   2. else the folder the program file lies in (a build folder, or an unpacked Windows zip);
//   3. then the installed data folder found from there (the install layout's path from the
//      program's folder to the data folder, so an install moved as a whole still works);
//   4. then the installed data folder under the prefix the game was built for (none on Windows,
//      where the game's folder may be unpacked anywhere).
// The values are plain paths, used as they stand: nothing in them is expanded or run.
#pragma once

// Fills DataFolders in the order above; null or "" values are left out.
void AddGameDataFolders(const char* pDataDirSetting, const char* pProgramPath, const char* pDataFromProgram,
                        const char* pInstalledDataFolder);
