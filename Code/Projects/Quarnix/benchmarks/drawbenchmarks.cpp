// drawbenchmarks -- the draw pass of a frame on a busy scene, and the line walk of a line whose end
// projects far off the screen, walked clipped and in full.
#include "asciirenderer.h"
#include "camera.h"
#include "content.h"
#include "draw.h"
#include "entities.h"
#include "memoryconsole.h"
#include "memorymanager.h"
#include "randomgenerator.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

MemoryConsole s_Screen;

// Content once, then every pool full and spread over the view, as in a late, crowded wave.
void SetUpBusyScene()
{
    static bool s_Ready = false;
    if (s_Ready)
        return;
    s_Ready = true;

    SeedRandom(7);
    InitContent();
    PlatformSetStdConsoleOutput(&s_Screen);
    g_Renderer.Initialize();

    auto Scatter = [](Array<SEntity>& Pool, unsigned int Count, float Distance) {
        for (unsigned int i = 0; i < Count; ++i)
        {
            SEntity& Entity = Pool[i];
            Entity.m_Dead = false;
            Entity.m_Timer = 1.0f;
            Entity.m_Location = RandomVector(Vector(-Distance, 2.0f, -0.5f), Vector(Distance, 2.0f * Distance, 1.5f));
            Entity.m_Orientation = Vector(0.0f, 0.0f, RandomFloat(-3.14159265f, 3.14159265f));
            for (unsigned int Particle = 0; Particle < Entity.m_ParticleLocations.Size(); ++Particle)
                Entity.m_ParticleLocations[Particle] = Entity.m_Location + RandomVector(Vector(-1, -1, -1), Vector(1, 1, 1));
        }
    };
    Scatter(g_Ships, kNumShips, 8.0f);
    Scatter(g_Bosses, kNumBosses, 8.0f);
    Scatter(g_Shots, kNumShots, 4.0f);
    Scatter(g_Explosions, kNumExplosions, 6.0f);
    Scatter(g_SpawnEffects, kNumSpawnEffects, 6.0f);
    for (SEntity* pPowerUp : {&g_PUpHeal, &g_PUpSpread, &g_PUpPower})
    {
        pPowerUp->m_Dead = false;
        pPowerUp->m_Location = RandomVector(Vector(-4, 3, 0), Vector(4, 8, 0));
    }
    g_Crack1.m_Dead = false;
    g_Crack2.m_Dead = false;
    g_Crack1.m_Location = g_Crack2.m_Location = g_Player.m_Location;

    g_Camera.m_Location = g_Player.m_Location;
    g_Camera.m_Orientation = g_Player.m_Orientation;
}

// The heads-up lines of a live player with both power-ups.
void DrawHudLines()
{
    g_Renderer.DrawString("WASD/Arrow Keys: Move   Space: Fire", 9, 23, 20);
    g_Renderer.DrawString("Wave: 9", 9, 36, 21);
    g_Renderer.DrawString("POWER", 12, 16, 21);
    g_Renderer.DrawString("SPREAD", 12, 59, 21);
    g_Renderer.DrawString("Press Esc to end.", 76, 32, 22);
}

// One frame's drawing: camera, clear, every entity, the heads-up text, present to memory.
void BM_DrawPassBusyScene(benchmark::State& State)
{
    SetUpBusyScene();
    uint64_t Allocations = 0;
    for (auto _ : State)
    {
        const unsigned long long Before = MemoryManager::GetAllocationCount();
        SetCameraMatrices();
        g_Renderer.Clear();
        DrawWorld();
        DrawHudLines();
        g_Renderer.Draw();
        Allocations += MemoryManager::GetAllocationCount() - Before;
        benchmark::DoNotOptimize(g_Renderer.m_Buffer);
    }
    State.counters["allocations_per_frame"] = benchmark::Counter(double(Allocations) / double(State.iterations()));
}
BENCHMARK(BM_DrawPassBusyScene);

// The same pass without the entities: what the world's drawing adds is the difference.
void BM_DrawPassWithoutEntities(benchmark::State& State)
{
    SetUpBusyScene();
    for (auto _ : State)
    {
        SetCameraMatrices();
        g_Renderer.Clear();
        DrawHudLines();
        g_Renderer.Draw();
        benchmark::DoNotOptimize(g_Renderer.m_Buffer);
    }
}
BENCHMARK(BM_DrawPassWithoutEntities);

// The plain walk of every cell, written the way the line walk was first specified.
void PlainWalk(int x0, int y0, int x1, int y1)
{
    const int64_t DeltaX = x1 > x0 ? int64_t(x1) - x0 : int64_t(x0) - x1;
    const int64_t DeltaY = y1 > y0 ? int64_t(y1) - y0 : int64_t(y0) - y1;
    const bool Steep = DeltaY > DeltaX;
    const int64_t a0 = Steep ? y0 : x0, a1 = Steep ? y1 : x1, b0 = Steep ? x0 : y0, b1 = Steep ? x1 : y1;
    const int64_t dA = Steep ? DeltaY : DeltaX, dB = Steep ? DeltaX : DeltaY;
    const int64_t StepA = a0 < a1 ? 1 : -1, StepB = b0 < b1 ? 1 : -1;
    int64_t Error = 0;
    int64_t b = b0;
    for (int64_t a = a0; (a0 < a1 && a <= a1) || (a0 > a1 && a >= a1); a += StepA)
    {
        const int64_t Column = Steep ? b : a, Row = Steep ? a : b;
        if (Column >= 0 && Column <= 79 && Row >= 0 && Row <= 24)
            g_Renderer.SetChar('#', 7, int(Column), int(Row));
        Error += dB;
        if (2 * Error >= dA)
        {
            b += StepB;
            Error -= dA;
        }
    }
}

// A strut whose far end lies just beyond the near plane and a long way to the side: its end
// projects about a million columns away.
const int kFarLine[4] = {40, 13, 1200000, -380000};

void BM_DrawLineFarEndClipped(benchmark::State& State)
{
    for (auto _ : State)
        DrawLine(kFarLine[0], kFarLine[1], kFarLine[2], kFarLine[3], '#', 7);
}
BENCHMARK(BM_DrawLineFarEndClipped);

void BM_DrawLineFarEndPlainWalk(benchmark::State& State)
{
    for (auto _ : State)
        PlainWalk(kFarLine[0], kFarLine[1], kFarLine[2], kFarLine[3]);
}
BENCHMARK(BM_DrawLineFarEndPlainWalk);

}  // namespace
