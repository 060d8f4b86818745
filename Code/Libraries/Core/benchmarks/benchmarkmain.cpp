// benchmarkmain -- the entry of the core library's benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
