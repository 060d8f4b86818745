// randomgeneratorbenchmarks -- the engine's draw against the standard MT19937 started from the
// same state, for the game's range and for whole words.
#include "randomgenerator.h"

#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

namespace
{

const uint32_t kSeed = 4357;
const uint32_t kGameRange = 10000001;
const uint32_t kFullRange = 0xFFFFFFFFu;

// The standard engine loaded with the state the engine's seeding produces, so both draw the
// same sequence.
std::mt19937 MakeStandard(uint32_t Seed)
{
    std::stringstream State;
    uint32_t Word = Seed;
    for (int i = 0; i < 624; ++i)
    {
        State << Word << ' ';
        Word = 69069u * Word;
    }
    State << 624;
    std::mt19937 Engine;
    State >> Engine;
    return Engine;
}

void BM_RandomUInt(benchmark::State& State)
{
    const uint32_t Range = static_cast<uint32_t>(State.range(0));
    SeedRandom(kSeed);
    for (auto _ : State)
        benchmark::DoNotOptimize(RandomUInt(Range));
}

void BM_StdMt19937(benchmark::State& State)
{
    const uint32_t Range = static_cast<uint32_t>(State.range(0));
    std::mt19937 Engine = MakeStandard(kSeed);
    for (auto _ : State)
        benchmark::DoNotOptimize(Engine() % Range);
}

void BM_RandomFloat(benchmark::State& State)
{
    SeedRandom(kSeed);
    for (auto _ : State)
        benchmark::DoNotOptimize(RandomFloat(-3.1415927f, 3.1415927f));
}

} // namespace

BENCHMARK(BM_RandomUInt)->Arg(kGameRange)->Arg(kFullRange);
BENCHMARK(BM_StdMt19937)->Arg(kGameRange)->Arg(kFullRange);
BENCHMARK(BM_RandomFloat);

BENCHMARK_MAIN();
