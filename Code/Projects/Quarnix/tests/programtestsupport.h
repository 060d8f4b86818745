// programtestsupport -- finding the built game program and reading the files it writes, for the
// tests that run it as a player or a script would.
#pragma once

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// The program beside this test executable, or the one QUARNIX_GAME names.
inline std::string FindProgram()
{
    if (const char* pPath = getenv("QUARNIX_GAME"))
        return pPath;
    char Self[PATH_MAX];
    const ssize_t Length = readlink("/proc/self/exe", Self, sizeof(Self) - 1);
    if (Length <= 0)
        return "";
    const std::string Path(Self, size_t(Length));
    return Path.substr(0, Path.rfind('/')) + "/quarnix";
}

// The whole content of a file, empty when it cannot be read.
inline std::string ReadFile(const std::string& Path)
{
    std::ifstream File(Path, std::ios::binary);
    std::stringstream Text;
    Text << File.rdbuf();
    return Text.str();
}
