// tmuxprogramtest -- the program fixture with a tmux server of the test's own, for tests that play
// the game in a terminal pane; skipped, and saying so, where tmux is not installed.
#pragma once

#include "programtest.h"
#include "tmuxserver.h"

#include <string>

class TmuxProgramTest : public ProgramTest
{
protected:
    // Name names the test's folder and its tmux sockets.
    TmuxProgramTest(const char* pName, const std::string& ServerName) : ProgramTest(pName), m_Tmux(ServerName) {}

    void SetUp() override
    {
        if (!TmuxServer::IsInstalled())
            GTEST_SKIP() << "tmux is not installed";
        ProgramTest::SetUp();
    }

    void TearDown() override
    {
        m_Tmux.Kill();
        ProgramTest::TearDown();
    }

    TmuxServer m_Tmux;   // the test's server; Start gives it a pane
};
