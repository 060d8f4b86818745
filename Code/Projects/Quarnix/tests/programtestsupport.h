// programtestsupport -- finding the built game program, writing the files it reads and reading
// the files and output it writes, for the tests and benchmarks that run it as a player or a
// script would.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include <vector>

// The sound files the build makes beside the program, one a line in the sound manifest.
inline const std::vector<std::string>& SoundFiles()
{
    static const std::vector<std::string> s_Files = [] {
        std::vector<std::string> Files;
        std::ifstream Manifest(QUARNIX_SOUND_MANIFEST);
        for (std::string Line; std::getline(Manifest, Line);)
            if (!Line.empty())
                Files.push_back(Line);
        return Files;
    }();
    return s_Files;
}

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

// Replaces a file's content with Bytes.
inline void WriteFile(const std::string& Path, const std::string& Bytes)
{
    std::ofstream File(Path, std::ios::binary);
    File << Bytes;
}

// Everything a shell command writes to its standard output, once it has ended.
inline std::string CommandOutput(const std::string& Command)
{
    std::string Text;
    if (FILE* pPipe = popen(Command.c_str(), "r"))
    {
        char Buffer[4096];
        size_t Count;
        while ((Count = fread(Buffer, 1, sizeof(Buffer), pPipe)) > 0)
            Text.append(Buffer, Count);
        pclose(pPipe);
    }
    return Text;
}

// The little-endian 32-bit number at Offset of a file's bytes (replays, WAV headers).
inline uint32_t GetU32(const std::string& Bytes, size_t Offset)
{
    uint32_t Value = 0;
    for (int i = 3; i >= 0; --i)
        Value = Value << 8 | uint8_t(Bytes[Offset + size_t(i)]);
    return Value;
}

// How often Part occurs in Text, overlaps counted.
inline size_t CountOf(const std::string& Text, const std::string& Part)
{
    size_t Count = 0;
    for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
        ++Count;
    return Count;
}

// The 16-bit samples of the "data" chunk of a PCM WAV file (empty when there is none).
inline std::vector<short> ReadWavSamples(const std::string& Bytes)
{
    std::vector<short> Samples;
    size_t Position = 12;
    while (Position + 8 <= Bytes.size())
    {
        const std::string Id = Bytes.substr(Position, 4);
        uint32_t Size = 0;
        for (int i = 3; i >= 0; --i)
            Size = (Size << 8) | uint8_t(Bytes[Position + 4 + size_t(i)]);
        Position += 8;
        if (Id == "data")
        {
            const size_t End = std::min(Bytes.size(), Position + Size);
            for (; Position + 1 < End; Position += 2)
                Samples.push_back(short(uint16_t(uint8_t(Bytes[Position])) | uint16_t(uint8_t(Bytes[Position + 1]) << 8)));
            return Samples;
        }
        Position += Size + (Size & 1);
    }
    return Samples;
}
