// streamtestsupport -- scratch files and source paths shared by the stream and package tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#ifdef _WIN32
#include <direct.h>
#endif
#include <unistd.h>

// The path the build gives a source file of the core library, as failed checks report it: the
// file's place in whichever folder of src/ holds it.
inline std::string CoreSourcePath(const char* pFile)
{
    std::string Source = __FILE__;
    Source.erase(Source.rfind("tests/"));
    Source += "src/";
    for (const char* pFolder : {"containers/", "memory/", "text/", "streams/", "services/"})
    {
        const std::string Path = Source + pFolder + pFile;
        if (access(Path.c_str(), F_OK) == 0)
            return Path;
    }
    return Source + pFile;
}

// The line of a core source file that holds a text (its first occurrence), or 0.
inline int SourceLineOf(const char* pFile, const char* pText)
{
    FILE* pSource = fopen(CoreSourcePath(pFile).c_str(), "r");
    if (!pSource)
        return 0;
    char Line[1024];
    int Number = 0;
    int Found = 0;
    while (!Found && fgets(Line, sizeof(Line), pSource))
    {
        ++Number;
        if (strstr(Line, pText))
            Found = Number;
    }
    fclose(pSource);
    return Found;
}

// A fresh directory for one test, removed with everything in it at the end.
class ScratchDirectory
{
public:
    ScratchDirectory()
    {
        std::string Template = (std::filesystem::temp_directory_path() / "quarnix-streams-XXXXXX").string();
#ifdef _WIN32
        // The Windows runtime has no mkdtemp: a unique name, then the directory.
        const char* pMade = _mktemp_s(&Template[0], Template.size() + 1) == 0 && _mkdir(Template.c_str()) == 0
                                ? Template.c_str() : nullptr;
#else
        const char* pMade = mkdtemp(&Template[0]);
#endif
        EXPECT_NE(pMade, nullptr);
        m_Path = pMade ? pMade : std::filesystem::temp_directory_path().string();
    }
    ~ScratchDirectory()
    {
        std::error_code Error;
        std::filesystem::remove_all(m_Path, Error);
        EXPECT_FALSE(Error) << Error.message();
    }

    std::string Path(const std::string& Name) const { return m_Path + "/" + Name; }

    void WriteFile(const std::string& Name, const std::string& Bytes) const
    {
        FILE* pFile = fopen(Path(Name).c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        fwrite(Bytes.data(), 1, Bytes.size(), pFile);
        fclose(pFile);
    }

    std::string ReadFile(const std::string& Name) const
    {
        std::string Bytes;
        FILE* pFile = fopen(Path(Name).c_str(), "rb");
        if (!pFile)
            return Bytes;
        char Chunk[4096];
        size_t Count;
        while ((Count = fread(Chunk, 1, sizeof(Chunk), pFile)) > 0)
            Bytes.append(Chunk, Count);
        fclose(pFile);
        return Bytes;
    }

private:
    std::string m_Path;
};
