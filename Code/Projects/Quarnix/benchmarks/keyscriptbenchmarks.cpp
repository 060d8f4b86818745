// keyscriptbenchmarks -- reading a long key script whose lines come in falling frame order, the
// worst order for a reader that inserts each line in place; one sort keeps it at n log n.
#include "keyscript.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// 80,000 lines, the last frame first.
const std::string& ReversedScript()
{
    static std::string s_Text;
    if (s_Text.empty())
        for (unsigned Frame = 80000; Frame >= 1; --Frame)
            s_Text += std::to_string(Frame) + (Frame % 2 ? " W down\n" : " W up\n");
    return s_Text;
}

} // namespace

static void BM_ParseReversedKeyScript(benchmark::State& State)
{
    const std::string& Text = ReversedScript();
    KeyScript Script;
    char Error[256];
    for (auto _ : State)
        benchmark::DoNotOptimize(Script.Parse(Text.data(), Text.size(), "keys", Error, sizeof(Error)));
    State.SetItemsProcessed(State.iterations() * 80000);
}
BENCHMARK(BM_ParseReversedKeyScript)->Unit(benchmark::kMillisecond);
