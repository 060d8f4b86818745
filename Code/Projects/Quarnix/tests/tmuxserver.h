// tmuxserver -- a tmux server of a test's own, with one detached pane of a chosen size running a
// shell command, for tests that play the program in a terminal; and the cells of a captured pane.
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
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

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
    std::string CaptureJoined() const { return CommandOutput(m_Tmux + " capture-pane -p -J"); }                  // the text, lines wrapped at the edge joined
    std::string PaneTty() const                                                                                 // the pane's terminal device
    {
        const std::string Name = CommandOutput(m_Tmux + " display -p '#{pane_tty}'");
        return Name.empty() ? Name : Name.substr(0, Name.size() - 1);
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

// One cell of a captured pane: its character and its SGR colours (-1: the default).
struct SCell
{
    char m_Char = ' ';
    int  m_Foreground = -1;
    int  m_Background = -1;
};

// Reads `capture-pane -e -p` text: characters and the SGR sequences that colour them.
inline std::vector<std::vector<SCell>> ParseCapture(const std::string& Text)
{
    std::vector<std::vector<SCell>> Rows(1);
    int Foreground = -1, Background = -1;
    for (size_t i = 0; i < Text.size(); ++i)
    {
        const char Byte = Text[i];
        if (Byte == '\n')
        {
            Rows.emplace_back();
            continue;
        }
        if (Byte == '\x1b' && i + 1 < Text.size() && Text[i + 1] == '[')
        {
            const size_t End = Text.find_first_of("ABCDEFGHJKSTfmhlsu", i + 2);
            if (End == std::string::npos)
                break;
            if (Text[End] == 'm')
            {
                std::vector<int> Values;
                std::stringstream Parameters(Text.substr(i + 2, End - i - 2));
                std::string Value;
                while (std::getline(Parameters, Value, ';'))
                    Values.push_back(Value.empty() ? 0 : atoi(Value.c_str()));
                if (Values.empty())
                    Values.push_back(0);
                for (size_t v = 0; v < Values.size(); ++v)
                {
                    const int Code = Values[v];
                    if (Code == 0)
                        Foreground = Background = -1;
                    else if ((Code >= 30 && Code <= 37) || (Code >= 90 && Code <= 97))
                        Foreground = Code;
                    else if ((Code >= 40 && Code <= 47) || (Code >= 100 && Code <= 107))
                        Background = Code;
                    else if (Code == 39)
                        Foreground = -1;
                    else if (Code == 49)
                        Background = -1;
                    else if ((Code == 38 || Code == 48) && v + 1 < Values.size())
                        v += Values[v + 1] == 5 ? 2 : 4;
                }
            }
            i = End;
            continue;
        }
        Rows.back().push_back(SCell{Byte, Foreground, Background});
    }
    return Rows;
}
