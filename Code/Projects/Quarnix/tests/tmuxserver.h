// tmuxserver -- a tmux server of a test's own, with one detached pane of a chosen size running a
// shell command, for tests that play the program in a terminal.
//
// `tmux kill-server` returns before the server has gone: a server started at once on the same
// socket may meet the old one still closing and fail ("server exited unexpectedly"). So every
// Start opens a socket never used before, named for the process and the start:
//
//     quarnix-<name>-<pid>-1   killed, maybe still closing
//     quarnix-<name>-<pid>-2   the pane of this Start
#pragma once

#include "programtestsupport.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

class TmuxServer
{
public:
    static bool IsInstalled() { return std::system("tmux -V > /dev/null 2>&1") == 0; }     // tmux can be run

    explicit TmuxServer(const std::string& Name) : m_Name(Name), m_Starts(0) {}           // no server yet
    ~TmuxServer() { Kill(); }                                                               // kills the server

    // Kills the server of before, then starts one with a pane of Width x Height running Command
    // (given to sh); true when the pane started.
    bool Start(const std::string& Command, int Width = 80, int Height = 25)
    {
        Kill();
        m_Tmux = "tmux -L quarnix-" + m_Name + "-" + std::to_string(getpid()) + "-" + std::to_string(++m_Starts) +
                 " -f /dev/null";
        return Run("new-session -d -x " + std::to_string(Width) + " -y " + std::to_string(Height) + " " +
                   Quoted(Command)) == 0;
    }

    // Ends the server and what runs in its pane; nothing when none runs.
    void Kill()
    {
        if (!m_Tmux.empty())
            Run("kill-server > /dev/null 2>&1");
        m_Tmux.clear();
    }

    int Run(const std::string& Arguments) const { return std::system((m_Tmux + " " + Arguments).c_str()); }   // a tmux command on this server: its status
    bool SendKeys(const std::string& Keys) const { return Run("send-keys " + Keys) == 0; }                      // tmux key names or quoted text
    bool Resize(int Width, int Height) const                                                                    // the window to Width x Height
    {
        return Run("resize-window -x " + std::to_string(Width) + " -y " + std::to_string(Height)) == 0;
    }
    std::string Capture(bool Colors = false) const                                                              // the pane's text, with its colours when asked
    {
        return CommandOutput(m_Tmux + " capture-pane -p" + (Colors ? " -e" : ""));
    }

private:
    // Command as one single-quoted shell word.
    static std::string Quoted(const std::string& Command)
    {
        std::string Word = "'";
        for (char Character : Command)
            Word += Character == '\'' ? std::string("'\\''") : std::string(1, Character);
        return Word + "'";
    }

    std::string m_Name;
    int m_Starts;
    std::string m_Tmux;   // the tmux command for the running server; empty when none runs
};
