// testxserver -- X displays of a test's own: an Xvfb server the test can kill or stop, and a
// display whose socket takes connections and never answers.
//
// Neither touches a display another program holds. Either is ended with the test.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// The socket path of display Number.
inline std::string XSocketPath(int Number)
{
    return "/tmp/.X11-unix/X" + std::to_string(Number);
}

// The lock file an X server of display Number holds.
inline std::string XLockPath(int Number)
{
    return "/tmp/.X" + std::to_string(Number) + "-lock";
}

// An Xvfb of the test's own; killed at the end of the test if still there.
class TestXServer
{
public:
    static bool IsInstalled() { return std::system("command -v Xvfb > /dev/null 2>&1") == 0; }   // Xvfb can be run

    ~TestXServer() { Kill(); }

    // Starts the server and waits (up to ten seconds) until it takes connections; false when it did
    // not. The server picks a free display itself and names it on a pipe (-displayfd), so tests that
    // run at once never meet on one number.
    bool Start()
    {
        int Pipe[2];
        if (pipe(Pipe) != 0)
            return false;
        m_Pid = fork();
        if (m_Pid == 0)
        {
            close(Pipe[0]);
            const std::string Fd = std::to_string(Pipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "320x240x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(Pipe[1]);
        std::string Line;
        pollfd Wait = {Pipe[0], POLLIN, 0};
        char Byte = 0;
        while (m_Pid > 0 && poll(&Wait, 1, 10000) == 1 && read(Pipe[0], &Byte, 1) == 1 && Byte != '\n')
            Line += Byte;
        close(Pipe[0]);
        if (Byte != '\n' || Line.empty())
            return false;
        m_Number = std::atoi(Line.c_str());
        return true;
    }

    std::string GetDisplayName() const { return ":" + std::to_string(m_Number); }   // DISPLAY for it
    pid_t GetPid() const { return m_Pid; }

    void Stop() { kill(m_Pid, SIGSTOP); }       // the server stops answering
    void Continue() { kill(m_Pid, SIGCONT); }   // and answers again

    // Ends the server (stopped or not) and waits for it.
    void Kill()
    {
        if (m_Pid <= 0)
            return;
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
        if (m_Number < 0)
            return;
        unlink(XSocketPath(m_Number).c_str());
        unlink(XLockPath(m_Number).c_str());
    }

private:
    pid_t m_Pid = -1;
    int   m_Number = -1;
};

// A display whose socket takes connections (the kernel queues them) and never answers one. It
// claims its number with the lock file an X server takes (created exclusively), so neither an X
// server nor another test takes the same number meanwhile.
class SilentXDisplay
{
public:
    ~SilentXDisplay()
    {
        if (m_Socket >= 0)
            close(m_Socket);
        if (m_Number >= 0)
        {
            unlink(XSocketPath(m_Number).c_str());
            unlink(XLockPath(m_Number).c_str());
        }
    }

    // False when no socket could be made.
    bool Start()
    {
        mkdir("/tmp/.X11-unix", 01777);
        for (int Number = 90; Number < 200 && m_Number < 0; ++Number)
        {
            const int Lock = open(XLockPath(Number).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (Lock < 0)
                continue;
            const std::string Pid = std::to_string(getpid()) + "\n";
            const bool Written = write(Lock, Pid.data(), Pid.size()) == ssize_t(Pid.size());
            close(Lock);
            if (Written && access(XSocketPath(Number).c_str(), F_OK) != 0)
                m_Number = Number;
            else
                unlink(XLockPath(Number).c_str());
        }
        if (m_Number < 0)
            return false;
        m_Socket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address = {};
        Address.sun_family = AF_UNIX;
        const std::string Path = XSocketPath(m_Number);
        memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
        return m_Socket >= 0 && bind(m_Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0 &&
               listen(m_Socket, 8) == 0;
    }

    std::string GetDisplayName() const { return ":" + std::to_string(m_Number); }   // DISPLAY for it

private:
    int m_Socket = -1;
    int m_Number = -1;
};
