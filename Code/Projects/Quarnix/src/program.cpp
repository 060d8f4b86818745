// program -- the process entry: hands the command line to the game.
#include "main.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv);
}
