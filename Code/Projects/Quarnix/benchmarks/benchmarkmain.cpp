// benchmarkmain -- the one entry of the game's benchmarks; every benchmarks/*.cpp registers its own.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
