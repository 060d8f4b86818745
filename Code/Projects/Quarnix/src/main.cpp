// main -- the game's entry, the start-of-game reset and the frame.
#include "main.h"

#include <cstdio>

int RunProgram(int, char**)
{
    std::printf("Quarnix: the game is not built yet.\n");
    return 0;
}
