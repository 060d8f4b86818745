// framebenchmarks -- whole frames of a busy late wave, run headless: time per frame, frames per
// second and engine allocations per frame.
//
// Also 30 000 frames of scripted play, for what the audio system costs over a long run.
//
// Two audio systems are compared: the silent one of headless runs (each sound played is a new
// instance, allocated by the audio system) and one that ignores every call, which leaves only the
// game's own allocations. Every frame starts from the same busy field: all ten ships and three bosses live around the
// player, twenty shots in flight and five explosions. Frames change that field (shots hit, enemies
// die), so it is set up again before each timed frame, outside the timing.
#include "asciirenderer.h"
#include "camera.h"
#include "clock.h"
#include "content.h"
#include "effects.h"
#include "entities.h"
#include "iaudiosystem.h"
#include "frame.h"
#include "game.h"
#include "memoryconsole.h"
#include "memorymanager.h"
#include "nullaudiosystem.h"
#include "options.h"
#include "platformkeys.h"
#include "platformmessagebox.h"
#include "randomgenerator.h"
#include "shots.h"
#include "waves.h"
#include "wavetable.h"

#include <benchmark/benchmark.h>

namespace
{

const float kPi = 3.1415927f;

IAudioSystem* GetSilentAudioSystem()
{
    SAudioOutput Silent;
    Silent.m_Kind = EAO_Silent;
    static IAudioSystem* s_pSilent = CreateAudioSystem(Silent);
    return s_pSilent;
}

// Built once, as a headless run has it: content from a fixed seed, a memory screen, fixed frames of
// 1/60 s, no yield.
void StartHeadless()
{
    static bool s_Started = false;
    if (s_Started)
        return;
    s_Started = true;
    g_Options.m_Headless = true;
    static MemoryConsole s_Screen;
    PlatformSetStdConsoleOutput(&s_Screen);
    SetMessageBoxHandler([](const char*, const char*) { return EMBR_Ignore; });
    g_Renderer.Initialize();
    SeedRandom(20240611);
    InitContent();
    g_Clock.SetFixedDeltaTime(1.0f / 60.0f);
    StartGame();
}

// Wave 9 of the second pass, every enemy slot live on a ring around the player, shots flying
// outwards between them, and five explosions going off.
void SetUpBusyField()
{
    g_CurrentWave = &g_Waves[8];
    g_CurrentWave->m_NumSpawned = g_CurrentWave->m_NumSpawns;
    g_WaveNumber = 17;
    g_SpeedScale = 2.6f;
    g_Player.m_Dead = false;
    g_Player.m_Location = Vector(0.0f, 0.0f, 0.5f);
    g_Player.m_Orientation = Vector(0.0f, 0.0f, 0.3f);
    for (unsigned i = 0; i < kNumShips; ++i)
    {
        const float Yaw = 2.0f * kPi * float(i) / float(kNumShips);
        SEntity& Ship = g_Ships[i];
        Ship.m_Dead = false;
        Ship.m_Location = GetForwardFromAngles(Vector(0.0f, 0.0f, Yaw)) * 9.0f + Vector(0.0f, 0.0f, 0.5f);
        Ship.m_Orientation = Vector(0.0f, 0.0f, Yaw + 2.0f);
        Ship.m_Timer = 0.5f;
        Ship.m_SoundTimer = 1.0f;
    }
    for (unsigned i = 0; i < kNumBosses; ++i)
    {
        const float Yaw = 2.0f * kPi * (float(i) + 0.5f) / float(kNumBosses);
        SEntity& Boss = g_Bosses[i];
        Boss.m_Dead = false;
        Boss.m_Location = GetForwardFromAngles(Vector(0.0f, 0.0f, Yaw)) * 12.0f + Vector(0.0f, 0.0f, 0.5f);
        Boss.m_Orientation = Vector(0.0f, 0.0f, Yaw + 2.5f);
        Boss.m_Timer = 1.0f;
        Boss.m_SoundTimer = 0.5f;
    }
    for (unsigned i = 0; i < kNumShots; ++i)
        g_Shots[i].m_Dead = true;
    for (unsigned i = 0; i < kNumShots; ++i)
    {
        const float Yaw = 2.0f * kPi * (float(i) + 0.25f) / float(kNumShots);
        SpawnShot(Vector(0.0f, 0.0f, 0.5f) + GetForwardFromAngles(Vector(0.0f, 0.0f, Yaw)) * 2.0f,
                  Vector(0.0f, 0.0f, Yaw), &g_Player);
    }
    for (unsigned i = 0; i < kNumExplosions; ++i)
        g_Explosions[i].m_Dead = true;
    for (unsigned i = 0; i < kNumExplosions; ++i)
        SpawnExplosion(Vector(float(i) - 2.0f, 6.0f, 0.0f));
}

// Runs one busy frame per iteration with the given audio system.
void RunBusyFrames(benchmark::State& State, IAudioSystem* pAudioSystem)
{
    g_AudioSystem = pAudioSystem;
    StartHeadless();
    unsigned long long Allocations = 0;
    for (auto _ : State)
    {
        State.PauseTiming();
        SetUpBusyField();
        const unsigned long long Before = MemoryManager::GetAllocationCount();
        State.ResumeTiming();
        benchmark::DoNotOptimize(RunFrame());
        State.PauseTiming();
        Allocations += MemoryManager::GetAllocationCount() - Before;
        State.ResumeTiming();
    }
    State.counters["frames_per_second"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["allocations_per_frame"] = double(Allocations) / double(State.iterations());
}

void BM_BusyLateWaveFrame(benchmark::State& State)
{
    RunBusyFrames(State, GetSilentAudioSystem());
}
BENCHMARK(BM_BusyLateWaveFrame)->Unit(benchmark::kMicrosecond);

void BM_BusyLateWaveFrameWithoutAudio(benchmark::State& State)
{
    static NullAudioSystem s_NullAudio;
    RunBusyFrames(State, &s_NullAudio);
}
BENCHMARK(BM_BusyLateWaveFrameWithoutAudio)->Unit(benchmark::kMicrosecond);

// Keys by frame number: fire every 8 frames, turn and fly forward in bursts, Enter every 600
// frames (a restart whenever the player is dead).
class ScriptedPlay : public IKeyStateSource
{
public:
    void Poll() override { ++m_Frame; }
    bool IsKeyDown(unsigned Key) const override
    {
        switch (Key)
        {
        case EVK_Space: return m_Frame % 8 == 0;
        case 'E': return m_Frame % 40 < 6;
        case 'W': return m_Frame % 300 < 50;
        case EVK_Enter: return m_Frame % 600 == 0;
        default: return false;
        }
    }
    void ReadKeys(SKeySnapshot& Keys) const override { ReadEachKey(*this, Keys); }

    int m_Frame = 0;
};

// 30 000 frames of scripted play from a fixed seed, through deaths, restarts and several waves, with
// the given audio system; the highest wave reached is a counter.
void RunScriptedPlay(benchmark::State& State, IAudioSystem* pAudioSystem)
{
    const int kFrames = 30000;
    g_AudioSystem = pAudioSystem;
    StartHeadless();
    ScriptedPlay Keys;
    IKeyStateSource* pPrevious = GetKeyStateSource();
    SetKeyStateSource(&Keys);
    int HighestWave = 0;
    for (auto _ : State)
    {
        SeedRandom(20240611);
        Keys.m_Frame = 0;
        g_Running = true;
        StartGame();
        for (int Frame = 0; Frame < kFrames; ++Frame)
        {
            if (!RunFrame())
                StartGame();
            HighestWave = g_WaveNumber > HighestWave ? g_WaveNumber : HighestWave;
        }
    }
    SetKeyStateSource(pPrevious);
    State.counters["waves"] = double(HighestWave);
}

void BM_ScriptedPlay30000Frames(benchmark::State& State)
{
    RunScriptedPlay(State, GetSilentAudioSystem());
}
BENCHMARK(BM_ScriptedPlay30000Frames)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ScriptedPlay30000FramesWithoutAudio(benchmark::State& State)
{
    static NullAudioSystem s_NullAudio;
    RunScriptedPlay(State, &s_NullAudio);
}
BENCHMARK(BM_ScriptedPlay30000FramesWithoutAudio)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
