// startupbenchmarks -- the built program as a player starts it: the time from process start to its
// first frame on a terminal, and its peak memory.
//
// Each start runs quarnix (beside this executable, with its sound files, or the one QUARNIX_GAME
// names) on a pseudo-terminal of 80 x 25 that answers the device-attributes query as a terminal
// without the keyboard protocol does; the clock stops when the first frame's synchronized update has been written whole. The
// program ends after that frame (--frames 1). It starts once as on this machine (no sound device),
// once with a sound device: an ALSA default device that writes its samples to /dev/null, set by a
// .asoundrc in a home folder of the benchmark's own. Peak memory is the child's maximum resident
// set, for both terminal starts and for a headless minute of play.
#include "programtestsupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

const char kFrameBegin[] = "\x1b[?2026h";
const char kFrameEnd[] = "\x1b[?2026l";
const char kAttributesQuery[] = "\x1b[c";
const char kAttributesReply[] = "\x1b[?62;22c";

struct SRun
{
    bool   m_Ok = false;
    double m_Seconds = 0.0;   // process start to the end of the first frame
    long   m_PeakKb = 0;      // the child's maximum resident set
};

// Starts the program on a fresh pseudo-terminal and reads until its first frame is complete; with
// Home set, the program's HOME is that folder.
SRun StartOnTerminal(const std::string& Program, const std::string& Home = std::string())
{
    SRun Run;
    winsize Size = {};
    Size.ws_row = 25;
    Size.ws_col = 80;
    int Master = -1;
    const auto Begin = std::chrono::steady_clock::now();
    const pid_t Child = forkpty(&Master, nullptr, nullptr, &Size);
    if (Child < 0)
        return Run;
    if (Child == 0)
    {
        const std::string Directory = Program.substr(0, Program.rfind('/'));
        if (chdir(Directory.c_str()) == 0)
        {
            setenv("TERM", "xterm-256color", 1);
            if (!Home.empty())
                setenv("HOME", Home.c_str(), 1);
            execl(Program.c_str(), Program.c_str(), "--frames", "1", "--seed", "1", static_cast<char*>(nullptr));
        }
        _exit(127);
    }

    std::string Seen;
    bool Framed = false;
    size_t Answered = 0;
    for (;;)
    {
        pollfd Poll = {Master, POLLIN, 0};
        if (poll(&Poll, 1, 10000) <= 0)
            break;
        char Buffer[65536];
        const ssize_t Count = read(Master, Buffer, sizeof(Buffer));
        if (Count <= 0)
            break;   // the program has ended and its side of the terminal is closed
        Seen.append(Buffer, size_t(Count));
        for (size_t At = Seen.find(kAttributesQuery, Answered); At != std::string::npos;
             At = Seen.find(kAttributesQuery, Answered))
        {
            Answered = At + 1;
            if (write(Master, kAttributesReply, sizeof(kAttributesReply) - 1) < 0)
                break;
        }
        const size_t Start = Seen.find(kFrameBegin);
        if (!Framed && Start != std::string::npos && Seen.find(kFrameEnd, Start) != std::string::npos)
        {
            Run.m_Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count();
            Framed = true;
        }
    }
    close(Master);
    int Status = 0;
    rusage Usage = {};
    if (wait4(Child, &Status, 0, &Usage) == Child)
        Run.m_PeakKb = Usage.ru_maxrss;
    Run.m_Ok = Framed && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
    return Run;
}

// Ten starts on a terminal, timed by hand; Home as for StartOnTerminal.
void RunStarts(benchmark::State& State, const std::string& Home)
{
    const std::string Program = FindProgram();
    long PeakKb = 0;
    for (auto _ : State)
    {
        const SRun Run = StartOnTerminal(Program, Home);
        if (!Run.m_Ok)
        {
            State.SkipWithError(("no first frame from " + Program).c_str());
            return;
        }
        State.SetIterationTime(Run.m_Seconds);
        PeakKb = Run.m_PeakKb > PeakKb ? Run.m_PeakKb : PeakKb;
    }
    State.counters["peak_kb"] = double(PeakKb);
}

void BM_StartupToFirstPresent(benchmark::State& State)
{
    RunStarts(State, std::string());
}
BENCHMARK(BM_StartupToFirstPresent)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A home whose ALSA default device plays into /dev/null: a sound device that opens anywhere.
std::string MakeSoundDeviceHome()
{
    char Folder[] = "/tmp/quarnix-bench-XXXXXX";
    if (!mkdtemp(Folder))
        return std::string();
    const std::string Home = Folder;
    FILE* pFile = fopen((Home + "/.asoundrc").c_str(), "w");
    if (!pFile)
        return std::string();
    fputs("pcm.!default { type file; slave.pcm \"null\"; file \"/dev/null\"; format \"raw\" }\n", pFile);
    fclose(pFile);
    return Home;
}

void BM_StartupToFirstPresentWithSoundDevice(benchmark::State& State)
{
    static const std::string s_Home = MakeSoundDeviceHome();
    if (s_Home.empty())
    {
        State.SkipWithError("no home folder for the sound device");
        return;
    }
    RunStarts(State, s_Home);
}
BENCHMARK(BM_StartupToFirstPresentWithSoundDevice)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A minute of headless play at 60 frames per second, for the peak memory of a whole game.
void BM_HeadlessMinutePeakMemory(benchmark::State& State)
{
    const std::string Program = FindProgram();
    long PeakKb = 0;
    for (auto _ : State)
    {
        const pid_t Child = fork();
        if (Child == 0)
        {
            const std::string Directory = Program.substr(0, Program.rfind('/'));
            if (chdir(Directory.c_str()) == 0 && freopen("/dev/null", "w", stdout) && freopen("/dev/null", "w", stderr))
                execl(Program.c_str(), Program.c_str(), "--headless", "--frames", "3600", "--seed", "1",
                      static_cast<char*>(nullptr));
            _exit(127);
        }
        int Status = 0;
        rusage Usage = {};
        if (Child < 0 || wait4(Child, &Status, 0, &Usage) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        {
            State.SkipWithError(("the headless run of " + Program + " failed").c_str());
            return;
        }
        PeakKb = Usage.ru_maxrss > PeakKb ? Usage.ru_maxrss : PeakKb;
    }
    State.counters["peak_kb"] = double(PeakKb);
}
BENCHMARK(BM_HeadlessMinutePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
