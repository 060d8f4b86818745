// ptytestterminal -- a small test terminal: runs a child on a pseudo-terminal of 80 x 25, keeps
// everything the child writes, and sends it keys and answers as a real terminal would.
//
// The child is either a function (run in the forked process, which then ends with _exit) or a
// program. Reads wait with a deadline, so a child that hangs fails the test instead of stalling it.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

// Kills a test's child that is still there (Pid > 0) and reaps it, so that none outlives its test.
inline void EndTestChild(pid_t Pid)
{
    if (Pid > 0)
    {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
}

// Closes a descriptor that is open (Fd >= 0).
inline void CloseIfOpen(int Fd)
{
    if (Fd >= 0)
        close(Fd);
}

class PtyTestTerminal
{
public:
    ~PtyTestTerminal()
    {
        EndTestChild(m_Pid);
        CloseIfOpen(m_Master);
    }

    // Runs Child on the slave side (its standard input, output and error); false when forkpty failed.
    bool StartFunction(const std::function<int()>& Child)
    {
        if (!Fork())
            return false;
        if (m_Pid == 0)
            _exit(Child());
        return true;
    }

    // Runs a program with arguments and extra environment entries ("NAME=value"), in a working
    // directory when one is named.
    bool StartProgram(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment = {},
                      const std::string& WorkingDirectory = "")
    {
        if (!Fork())
            return false;
        if (m_Pid == 0)
        {
            if (!WorkingDirectory.empty() && chdir(WorkingDirectory.c_str()) != 0)
                _exit(126);
            for (const std::string& Entry : Environment)
                putenv(const_cast<char*>(Entry.c_str()));
            std::vector<char*> Argv;
            for (const std::string& Argument : Arguments)
                Argv.push_back(const_cast<char*>(Argument.c_str()));
            Argv.push_back(nullptr);
            execv(Argv[0], Argv.data());
            _exit(127);
        }
        return true;
    }

    // The child's next start gets the terminal on its standard descriptors only, in a session of
    // its own without a controlling terminal (as a program that opens a pty for it may leave it):
    // no SIGHUP comes when the terminal goes.
    void StartWithoutControllingTerminal() { m_Controlling = false; }

    // Closes the terminal's side, as a terminal emulator that goes away does; the child's side hangs up.
    void HangUp()
    {
        CloseIfOpen(m_Master);
        m_Master = -1;
    }

    // Sends bytes as the terminal's keyboard would.
    void Send(const std::string& Bytes)
    {
        size_t Done = 0;
        while (Done < Bytes.size())
        {
            const ssize_t Written = write(m_Master, Bytes.data() + Done, Bytes.size() - Done);
            if (Written < 0 && errno == EINTR)
                continue;
            if (Written <= 0)
                return;
            Done += size_t(Written);
        }
    }

    // Reads until Text appears after the read mark (then moves the mark past it) or the deadline.
    bool ReadUntil(const std::string& Text, int TimeoutMs = 10000)
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
        for (;;)
        {
            const size_t Found = m_Output.find(Text, m_Mark);
            if (Found != std::string::npos)
            {
                m_Mark = Found + Text.size();
                return true;
            }
            const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
            if (Left.count() <= 0 || !ReadSome(int(Left.count())))
                return false;
        }
    }

    // Waits for the child to end; its wait status, or -1 when it did not end in time (it is then killed).
    int WaitForExit(int TimeoutMs = 10000)
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
        while (std::chrono::steady_clock::now() < Deadline)
        {
            ReadSome(20);   // keep draining, a child blocked on a full terminal never ends
            int Status = 0;
            if (waitpid(m_Pid, &Status, WNOHANG) == m_Pid)
            {
                m_Pid = -1;
                while (ReadSome(0))
                {
                }
                return Status;
            }
        }
        return -1;
    }

    // The terminal settings the child's side has now (also after it ended).
    bool GetSettings(termios* pSettings) const { return tcgetattr(m_Master, pSettings) == 0; }

    // everything the child wrote
    const std::string& GetOutput() const { return m_Output; }
    // what ReadUntil has not passed yet
    std::string GetOutputAfterMark() const { return m_Output.substr(m_Mark); }

private:
    bool Fork()
    {
        winsize Size = {};
        Size.ws_row = 25;
        Size.ws_col = 80;
        if (m_Controlling)
        {
            m_Pid = forkpty(&m_Master, nullptr, nullptr, &Size);
        }
        else
        {
            int Slave = -1;
            if (openpty(&m_Master, &Slave, nullptr, nullptr, &Size) != 0)
                return false;
            m_Pid = fork();
            if (m_Pid == 0)
            {
                setsid();
                for (int Fd = 0; Fd <= 2; ++Fd)
                    dup2(Slave, Fd);
                close(Slave);
                close(m_Master);
            }
            else
            {
                close(Slave);
            }
        }
        if (m_Pid == 0)
        {
            // the test terminal is no X window: the child must not read the keys of a real display
            unsetenv("DISPLAY");
            unsetenv("WINDOWID");
        }
        return m_Pid >= 0;
    }

    // Appends what the child wrote within TimeoutMs; false when nothing came or the child is gone.
    bool ReadSome(int TimeoutMs)
    {
        pollfd Request = {m_Master, POLLIN, 0};
        if (poll(&Request, 1, TimeoutMs) <= 0)
            return false;
        char Buffer[4096];
        const ssize_t Count = read(m_Master, Buffer, sizeof(Buffer));
        if (Count <= 0)
            return false;
        m_Output.append(Buffer, size_t(Count));
        return true;
    }

    pid_t       m_Pid = -1;
    int         m_Master = -1;
    bool        m_Controlling = true;   // the child's terminal is its controlling terminal
    std::string m_Output;
    size_t      m_Mark = 0;
};
