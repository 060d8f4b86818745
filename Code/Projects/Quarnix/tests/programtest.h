// programtest -- a test fixture that runs the built game program in a temporary directory of its own.
#pragma once

#include "programtestsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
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

    std::string m_Name;        // the directory's middle part
    std::string m_Program;     // the program's path
    std::string m_Directory;   // this test's directory, empty until made
};
