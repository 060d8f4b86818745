// testxserver -- X displays of a test's own: an Xvfb server the test can kill or stop, and a
// display whose socket takes connections and never answers.
//
// Both take the first display number from 90 up whose socket is free, so that no real display of
// the machine is touched. Either is ended with the test.
#pragma once

#include <csignal>
#include <cstddef>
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

// A display number whose socket (in the file system and in the abstract namespace) nothing holds.
inline int FindFreeXDisplay()
{
    for (int Number = 90; Number < 200; ++Number)
    {
        if (access(XSocketPath(Number).c_str(), F_OK) == 0 ||
            access(("/tmp/.X" + std::to_string(Number) + "-lock").c_str(), F_OK) == 0)
            continue;
        const int Probe = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address = {};
        Address.sun_family = AF_UNIX;
        const std::string Name = XSocketPath(Number);
        memcpy(Address.sun_path + 1, Name.data(), Name.size());
        const socklen_t Length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + Name.size());
        const bool Taken = connect(Probe, reinterpret_cast<sockaddr*>(&Address), Length) == 0;
        close(Probe);
        if (!Taken)
            return Number;
    }
    return -1;
}

// An Xvfb of the test's own; killed at the end of the test if still there.
class TestXServer
{
public:
    static bool IsInstalled() { return std::system("command -v Xvfb > /dev/null 2>&1") == 0; }   // Xvfb can be run

    ~TestXServer() { Kill(); }

    // Starts the server and waits (up to ten seconds) until it takes connections; false when it did not.
    bool Start()
    {
        m_Number = FindFreeXDisplay();
        if (m_Number < 0)
            return false;
        m_Pid = fork();
        if (m_Pid == 0)
        {
            const std::string Display = ":" + std::to_string(m_Number);
            execlp("Xvfb", "Xvfb", Display.c_str(), "-nolisten", "tcp", "-screen", "0", "320x240x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int Waited = 0; m_Pid > 0 && Waited < 10000; Waited += 20)
        {
            if (access(XSocketPath(m_Number).c_str(), F_OK) == 0)
                return true;
            usleep(20000);
        }
        return false;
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
        unlink(XSocketPath(m_Number).c_str());
        unlink(("/tmp/.X" + std::to_string(m_Number) + "-lock").c_str());
    }

private:
    pid_t m_Pid = -1;
    int   m_Number = -1;
};

// A display whose socket takes connections (the kernel queues them) and never answers one.
class SilentXDisplay
{
public:
    ~SilentXDisplay()
    {
        if (m_Socket >= 0)
        {
            close(m_Socket);
            unlink(XSocketPath(m_Number).c_str());
        }
    }

    // False when no socket could be made.
    bool Start()
    {
        m_Number = FindFreeXDisplay();
        mkdir("/tmp/.X11-unix", 01777);
        m_Socket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address = {};
        Address.sun_family = AF_UNIX;
        const std::string Path = XSocketPath(m_Number);
        memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
        return m_Number >= 0 && m_Socket >= 0 &&
               bind(m_Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0 && listen(m_Socket, 8) == 0;
    }

    std::string GetDisplayName() const { return ":" + std::to_string(m_Number); }   // DISPLAY for it

private:
    int m_Socket = -1;
    int m_Number = -1;
};
