// programtest -- a test fixture that runs the built game program in a temporary directory of its own.
#pragma once

#include "programtestsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Finds the program, failing the test when it was not built, and makes /tmp/quarnix-<name>-XXXXXX
// for the files of one test, removed again after it. A fixture that adds to SetUp calls this one
// first and stops when it failed.
class ProgramTest : public ::testing::Test
{
protected:
    explicit ProgramTest(const char* pName) : m_Name(pName) {}

    void SetUp() override
    {
        m_Program = FindProgram();
        ASSERT_EQ(access(m_Program.c_str(), X_OK), 0) << "build the quarnix program first: " << m_Program;
        m_ProgramDirectory = m_Program.substr(0, m_Program.rfind('/'));
        std::string Template = "/tmp/quarnix-" + m_Name + "-XXXXXX";
        ASSERT_NE(mkdtemp(&Template[0]), nullptr);
        m_Directory = Template;
    }

    void TearDown() override
    {
        if (!m_Directory.empty())
            std::system(("rm -rf '" + m_Directory + "'").c_str());
    }

    std::string PathOf(const std::string& Name) const { return m_Directory + "/" + Name; }   // a file of this test

    // A folder of this test holding copies of the sound files the build made, for the game to run in.
    std::string MakeSoundDirectory(const std::string& Name) const
    {
        const std::string Directory = PathOf(Name);
        mkdir(Directory.c_str(), 0755);
        for (const std::string& File : SoundFiles())
        {
            const std::string Bytes = ReadFile(m_ProgramDirectory + "/" + File);
            EXPECT_GT(Bytes.size(), 44u) << "the build made no " << File;
            WriteFile(Directory + "/" + File, Bytes);
        }
        return Directory;
    }

    std::string m_Name;               // the directory's middle part
    std::string m_Program;            // the program's path
    std::string m_ProgramDirectory;   // the folder it is in, where the build put the sound files
    std::string m_Directory;          // this test's directory, empty until made
};
