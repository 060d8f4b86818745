// containerbenchmarks -- the engine's containers against the standard ones on the same data.
//
// Each pair runs the same keys or values through both containers; compare the times of a pair
// in one run (the machine is shared, so only ratios mean anything).
#include "array.h"
#include "map.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <vector>

namespace
{

// Distinct pseudo-random keys, the same for every benchmark of a size.
std::vector<unsigned> MakeKeys(unsigned Count)
{
    // Seeding with Count makes the sequence depend on the size alone, so both halves of a pair get
    // identical keys in identical order.
    std::mt19937 Random(Count);
    std::vector<unsigned> Keys;
    Keys.reserve(Count);
    std::map<unsigned, bool> Seen;
    // Counts accepted keys, not draws, because a repeated draw adds nothing.
    while (Keys.size() < Count)
    {
        unsigned Key = unsigned(Random());
        // The insert reports false for a key already seen. Keys keep their draw order, so the maps
        // are not fed sorted input.
        if (Seen.insert({Key, true}).second)
            Keys.push_back(Key);
    }
    return Keys;
}

// The map is built and destroyed inside the timed loop, so the result covers allocating, linking
// and releasing one node per key.
void MapInsertEngine(benchmark::State& State)
{
    std::vector<unsigned> Keys = MakeKeys(unsigned(State.range(0)));
    for (auto _ : State)
    {
        Map<unsigned, unsigned> Values;
        for (unsigned Key : Keys)
            Values.Insert(Key, Key);
        benchmark::DoNotOptimize(Values.m_Root);
    }
    // Counts keys rather than passes: 50 iterations over 100 keys report 5000 items, which makes
    // the rates of the two sizes comparable.
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

void MapInsertStd(benchmark::State& State)
{
    std::vector<unsigned> Keys = MakeKeys(unsigned(State.range(0)));
    for (auto _ : State)
    {
        std::map<unsigned, unsigned> Values;
        for (unsigned Key : Keys)
            Values.insert({Key, Key});
        benchmark::DoNotOptimize(Values.begin());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

// The map is filled before the timed loop, so only lookups are measured.
void MapFindEngine(benchmark::State& State)
{
    std::vector<unsigned> Keys = MakeKeys(unsigned(State.range(0)));
    Map<unsigned, unsigned> Values;
    for (unsigned Key : Keys)
        Values.Insert(Key, Key);
    for (auto _ : State)
    {
        unsigned Sum = 0;
        // A missing key would give a null m_Node; the unchecked access relies on every key having
        // been inserted above.
        for (unsigned Key : Keys)
            Sum += Values.Find(Key).m_Node->m_Value;
        benchmark::DoNotOptimize(Sum);
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

void MapFindStd(benchmark::State& State)
{
    std::vector<unsigned> Keys = MakeKeys(unsigned(State.range(0)));
    std::map<unsigned, unsigned> Values;
    for (unsigned Key : Keys)
        Values.insert({Key, Key});
    for (auto _ : State)
    {
        unsigned Sum = 0;
        for (unsigned Key : Keys)
            Sum += Values.find(Key)->second;
        // Using the sum keeps the compiler from dropping the lookups; unsigned wraparound in it is
        // harmless.
        benchmark::DoNotOptimize(Sum);
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

// Without a reserve the growth is part of the cost: 100 keys take capacities 1, 2, 4 up to 128,
// eight allocations in each iteration.
void ArrayPushBackEngine(benchmark::State& State)
{
    std::vector<unsigned> Keys = MakeKeys(unsigned(State.range(0)));
    for (auto _ : State)
    {
        Array<unsigned> Values;
        for (unsigned Key : Keys)
            Values.PushBack(Key);
        benchmark::DoNotOptimize(Values.m_Array);
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

void ArrayPushBackStd(benchmark::State& State)
{
    std::vector<unsigned> Keys = MakeKeys(unsigned(State.range(0)));
    for (auto _ : State)
    {
        // No reserve here either, so both sides pay for their own growth.
        std::vector<unsigned> Values;
        for (unsigned Key : Keys)
            Values.push_back(Key);
        benchmark::DoNotOptimize(Values.data());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

} // namespace

// Each Arg becomes State.range(0), the number of keys.
BENCHMARK(MapInsertEngine)->Arg(100)->Arg(10000);
BENCHMARK(MapInsertStd)->Arg(100)->Arg(10000);
BENCHMARK(MapFindEngine)->Arg(100)->Arg(10000);
BENCHMARK(MapFindStd)->Arg(100)->Arg(10000);
BENCHMARK(ArrayPushBackEngine)->Arg(100)->Arg(10000);
BENCHMARK(ArrayPushBackStd)->Arg(100)->Arg(10000);
