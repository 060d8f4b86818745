// terminalpresenterbenchmarks -- bytes per frame and CPU per present of the terminal present,
// beside a full repaint every frame and beside ncurses drawing the same frames.
//
// The frames are a fixed, deterministic replay of the game's kind of picture: a scrolling horizon
// with mountains, trees passing by, rotating wireframe ships coming and going, explosion dots, the
// heads-up lines and the radar with moving blips. Each method writes to a pseudo-terminal whose
// other end a thread drains, as a terminal would; the "Memory" variants write nowhere, to show the
// cost of composing alone. CPU time is the benchmark thread's (the writer's); bytes_per_frame is
// what reached the terminal. ncurses gets 16 colours as 256 colour pairs, one call per cell and one
// refresh per frame, with typeahead off so that it never abandons an update.
#include "terminalpresenter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <curses.h>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

const int kColumns = 80;
const int kRows = 25;
const int kFrameCount = 600;

typedef std::vector<SCharInfo> Frame;

//----------------------------------------------------------------------------------
// The replayed frames
//----------------------------------------------------------------------------------
void Put(Frame& Cells, int X, int Y, char Character, uint16_t Attribute)
{
    if (X >= 0 && X < kColumns && Y >= 0 && Y < kRows)
        Cells[size_t(Y * kColumns + X)] = SCharInfo{uint16_t((unsigned char)Character), Attribute};
}

void Line(Frame& Cells, int X0, int Y0, int X1, int Y1, char Character, uint16_t Attribute)
{
    const int DX = abs(X1 - X0), SX = X0 < X1 ? 1 : -1;
    const int DY = -abs(Y1 - Y0), SY = Y0 < Y1 ? 1 : -1;
    int Error = DX + DY;
    for (int Steps = 0; Steps < 400; ++Steps)
    {
        Put(Cells, X0, Y0, Character, Attribute);
        if (X0 == X1 && Y0 == Y1)
            break;
        const int Twice = 2 * Error;
        if (Twice >= DY)
        {
            Error += DY;
            X0 += SX;
        }
        if (Twice <= DX)
        {
            Error += DX;
            Y0 += SY;
        }
    }
}

void Text(Frame& Cells, int X, int Y, const char* pText, uint16_t Attribute)
{
    for (; *pText; ++pText)
        Put(Cells, X++, Y, *pText, Attribute);
}

// A rotating cube seen from in front, centred at (CX, CY) with a half size in cells.
void Ship(Frame& Cells, float CX, float CY, float Size, float Angle, char Character, uint16_t Attribute)
{
    static const int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7}, {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    int PX[8], PY[8];
    for (int i = 0; i < 8; ++i)
    {
        const float X = (i & 1) ? 1.0f : -1.0f, Y = (i & 2) ? 1.0f : -1.0f, Z = (i & 4) ? 1.0f : -1.0f;
        const float RX = X * cosf(Angle) - Z * sinf(Angle);
        const float RZ = X * sinf(Angle) + Z * cosf(Angle);
        const float Depth = 4.0f + RZ;
        PX[i] = int(CX + RX * Size * 2.0f * 4.0f / Depth);
        PY[i] = int(CY + Y * Size * 4.0f / Depth);
    }
    for (const auto& Edge : kEdges)
        Line(Cells, PX[Edge[0]], PY[Edge[0]], PX[Edge[1]], PY[Edge[1]], Character, Attribute);
}

Frame MakeFrame(int Index)
{
    Frame Cells(kColumns * kRows, SCharInfo{' ', 0});
    const float Time = float(Index) / 60.0f;
    const float Heading = 0.6f * sinf(Time * 0.7f);

    // Horizon: mountains scrolling with the heading.
    int PreviousY = 9;
    for (int X = 0; X < kColumns; ++X)
    {
        const float World = float(X) * 0.15f + Heading * 20.0f;
        const int Y = 9 - int(2.5f * fabsf(sinf(World * 0.8f)) + 1.5f * fabsf(sinf(World * 2.3f)));
        Line(Cells, X - 1, PreviousY, X, Y, '^', 0x06);
        PreviousY = Y;
    }
    // Trees passing by.
    for (int Tree = 0; Tree < 6; ++Tree)
    {
        const float Phase = fmodf(Time * 0.4f + float(Tree) * 0.37f, 1.0f);
        const int X = int(40.0f + (float(Tree % 3) - 1.0f + Heading) * 30.0f * (0.3f + Phase));
        const int Height = int(2.0f + Phase * 8.0f);
        Line(Cells, X, 12 + int(Phase * 6.0f), X, 12 + int(Phase * 6.0f) - Height, '|', 0x02);
        Line(Cells, X - 1, 12 + int(Phase * 6.0f) - Height, X + 1, 12 + int(Phase * 6.0f) - Height, '*', 0x0A);
    }
    // Ships coming and going.
    for (int Ship_ = 0; Ship_ < 3; ++Ship_)
    {
        const float Phase = fmodf(Time * 0.25f + float(Ship_) * 0.33f, 1.0f);
        const float CX = 40.0f + 30.0f * sinf(Time * 0.9f + float(Ship_) * 2.1f) + Heading * 25.0f;
        const float CY = 8.0f + 3.0f * cosf(Time * 1.3f + float(Ship_));
        Ship(Cells, CX, CY, 1.0f + Phase * 4.0f, Time * 2.0f + float(Ship_), '#', Ship_ == 2 ? 0x0D : 0x0C);
    }
    // Explosion dots now and then.
    if (Index % 90 < 30)
        for (int Dot = 0; Dot < 14; ++Dot)
        {
            const float Angle = float(Dot) * 0.45f, Radius = float(Index % 90) * 0.4f;
            Put(Cells, 30 + int(cosf(Angle) * Radius * 2.0f), 10 + int(sinf(Angle) * Radius), '.', 0x0E);
        }
    // Shots.
    for (int Shot = 0; Shot < 4; ++Shot)
    {
        const float Phase = fmodf(Time * 1.5f + float(Shot) * 0.25f, 1.0f);
        Put(Cells, 40 + int((1.0f - Phase) * float(Shot * 6 - 9)), 18 - int(Phase * 9.0f), '*', 0x0B);
    }
    // Heads-up lines and radar.
    Text(Cells, 23, 20, "WASD/Arrow Keys: Move   Space: Fire", 0x09);
    char Wave[16];
    snprintf(Wave, sizeof(Wave), "Wave: %d", 1 + Index / 200);
    Text(Cells, 36, 21, Wave, 0x09);
    Text(Cells, 16, 21, "POWER", Index % 300 < 150 ? 0x0C : 0x08);
    Text(Cells, 59, 21, "SPREAD", 0x08);
    Text(Cells, 32, 22, "Press Esc to end.", 0x4C);
    Text(Cells, 18, 24, "Quarnix - hold the plain against the raiders", 0x07);
    for (int Y = 0; Y <= 10; ++Y)
        for (int X = 69; X <= 79; ++X)
            Put(Cells, X, Y, (Y == 0 || Y == 10) ? '-' : (X == 69 || X == 79) ? '|' : ' ', 0x08);
    for (int Blip = 0; Blip < 3; ++Blip)
        Put(Cells, 74 + int(4.0f * sinf(Time + float(Blip) * 2.0f)), 5 + int(4.0f * cosf(Time * 0.8f + float(Blip))), 'o', 0x0C);
    return Cells;
}

const std::vector<Frame>& Frames()
{
    static std::vector<Frame> s_Frames;
    if (s_Frames.empty())
        for (int Index = 0; Index < kFrameCount; ++Index)
            s_Frames.push_back(MakeFrame(Index));
    return s_Frames;
}

//----------------------------------------------------------------------------------
// A pseudo-terminal drained by a thread
//----------------------------------------------------------------------------------
class DrainedPty
{
public:
    DrainedPty()
    {
        struct winsize Size = {kRows, kColumns, 0, 0};
        if (openpty(&m_Master, &m_Slave, nullptr, nullptr, &Size) != 0)
            abort();
        struct termios Settings;
        tcgetattr(m_Slave, &Settings);
        cfmakeraw(&Settings);
        tcsetattr(m_Slave, TCSANOW, &Settings);
        m_Reader = std::thread([this] {
            char Bytes[65536];
            while (!m_Stop)
            {
                struct pollfd Poll = {m_Master, POLLIN, 0};
                if (poll(&Poll, 1, 20) > 0)
                {
                    const ssize_t Count = read(m_Master, Bytes, sizeof(Bytes));
                    if (Count > 0)
                        m_Received += uint64_t(Count);
                }
            }
        });
    }
    ~DrainedPty()
    {
        m_Stop = true;
        m_Reader.join();
        close(m_Master);
        close(m_Slave);
    }

    void Write(const char* pBytes, size_t Count)
    {
        while (Count > 0)
        {
            const ssize_t Written = write(m_Slave, pBytes, Count);
            if (Written <= 0)
                return;
            pBytes += Written;
            Count -= size_t(Written);
        }
    }

    // Waits until the reader has taken everything written so far.
    uint64_t Settle()
    {
        uint64_t Last = ~0ull;
        while (Last != m_Received)
        {
            Last = m_Received;
            usleep(30000);
        }
        return m_Received;
    }

    int                   m_Master = -1;
    int                   m_Slave = -1;
    std::atomic<uint64_t> m_Received{0};
    std::atomic<bool>     m_Stop{false};
    std::thread           m_Reader;
};

void ReportBytes(benchmark::State& State, uint64_t Bytes)
{
    State.counters["bytes_per_frame"] = benchmark::Counter(double(Bytes), benchmark::Counter::kAvgIterations);
}

//----------------------------------------------------------------------------------
// The methods
//----------------------------------------------------------------------------------
// Present: only what changed. FullRepaint: everything every frame, colours only on change.
void PresentFrames(benchmark::State& State, bool FullRepaint, bool ToPty, ETerminalColorMode Mode)
{
    const std::vector<Frame>& Replay = Frames();
    TerminalPresenter Presenter;
    Presenter.SetColorMode(Mode);
    Presenter.SetTerminalSize(kColumns, kRows);
    ByteBuffer Out;
    Out.Reserve(256 * 1024);
    DrainedPty* pPty = ToPty ? new DrainedPty : nullptr;
    uint64_t Bytes = 0;
    size_t Index = 0;
    for (auto _ : State)
    {
        if (FullRepaint)
            Presenter.Invalidate();
        Out.Clear();
        Presenter.Present(Replay[Index].data(), kColumns, kRows, &Out);
        if (pPty)
            pPty->Write(Out.GetData(), Out.GetSize());
        Bytes += Out.GetSize();
        Index = (Index + 1) % Replay.size();
    }
    if (pPty)
    {
        pPty->Settle();
        delete pPty;
    }
    ReportBytes(State, Bytes);
}

void BM_Present_Pty(benchmark::State& State) { PresentFrames(State, false, true, ETCM_16); }
void BM_Present_TrueColor_Pty(benchmark::State& State) { PresentFrames(State, false, true, ETCM_TrueColor); }
void BM_FullRepaint_Pty(benchmark::State& State) { PresentFrames(State, true, true, ETCM_16); }
void BM_Present_Memory(benchmark::State& State) { PresentFrames(State, false, false, ETCM_16); }
void BM_FullRepaint_Memory(benchmark::State& State) { PresentFrames(State, true, false, ETCM_16); }

void BM_Ncurses_Pty(benchmark::State& State)
{
    const std::vector<Frame>& Replay = Frames();
    DrainedPty Pty;
    FILE* pOutput = fdopen(dup(Pty.m_Slave), "w");
    FILE* pInput = fdopen(dup(Pty.m_Slave), "r");
    SCREEN* pScreen = newterm("xterm-256color", pOutput, pInput);
    if (!pScreen)
    {
        State.SkipWithError("ncurses has no xterm-256color terminal description");
        return;
    }
    set_term(pScreen);
    typeahead(-1);
    noecho();
    curs_set(0);
    start_color();
    for (int Attribute = 0; Attribute < 256; ++Attribute)
        init_pair(short(1 + Attribute), short(AnsiColorIndex(unsigned(Attribute) & 15)),
                  short(AnsiColorIndex(unsigned(Attribute) >> 4)));
    refresh();
    const uint64_t Before = Pty.Settle();

    size_t Index = 0;
    for (auto _ : State)
    {
        const Frame& Cells = Replay[Index];
        for (int Y = 0; Y < kRows; ++Y)
            for (int X = 0; X < kColumns; ++X)
            {
                const SCharInfo& Cell = Cells[size_t(Y * kColumns + X)];
                // ncurses scrolls when the last cell is written; both methods skip nothing else
                if (Y == kRows - 1 && X == kColumns - 1)
                    continue;
                mvaddch(Y, X, chtype(Cell.m_Char & 0xFF) | COLOR_PAIR(1 + (Cell.m_Attributes & 0xFF)));
            }
        refresh();
        Index = (Index + 1) % Replay.size();
    }
    const uint64_t After = Pty.Settle();
    endwin();
    delscreen(pScreen);
    fclose(pOutput);
    fclose(pInput);
    ReportBytes(State, After - Before);
}

} // namespace

BENCHMARK(BM_Present_Pty)->Iterations(3 * kFrameCount);
BENCHMARK(BM_Present_TrueColor_Pty)->Iterations(3 * kFrameCount);
BENCHMARK(BM_FullRepaint_Pty)->Iterations(3 * kFrameCount);
BENCHMARK(BM_Ncurses_Pty)->Iterations(3 * kFrameCount);
BENCHMARK(BM_Present_Memory)->Iterations(10 * kFrameCount);
BENCHMARK(BM_FullRepaint_Memory)->Iterations(10 * kFrameCount);

BENCHMARK_MAIN();
