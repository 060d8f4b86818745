// streambenchmarks -- opening data through PackStream, and reading settings.
//
// Pairs to compare within one run (the machine is shared, so only ratios mean anything): a file
// opened and read whole from a compressed entry, a plain entry and a plain file; a setting read
// by a kept hash, by hashing its name on every read, and by a formatted name. The "allocations"
// counter is the engine's new calls per iteration.
#include "configmanager.h"
#include "memorymanager.h"
#include "package.h"
#include "packstream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{

const unsigned kSoundSize = 64 * 1024;

// A scratch directory holding a package and a plain file of the same sound-like content.
struct SStreamFiles
{
    SStreamFiles()
    {
        char Template[] = "/tmp/quarnix-stream-bench-XXXXXX";
        m_Directory = mkdtemp(Template);
        std::string Content(kSoundSize, '\0');
        for (unsigned i = 0; i < kSoundSize; ++i)
            Content[i] = char((i * 7) ^ (i >> 5));
        PackageWriter Writer;
        Writer.AddFile("packed.wav", Content.data(), kSoundSize, true);
        Writer.AddFile("stored.wav", Content.data(), kSoundSize, false);
        Writer.Save((m_Directory + "/sounds.pak").c_str());
        FILE* pFile = fopen((m_Directory + "/plain.wav").c_str(), "wb");
        fwrite(Content.data(), 1, Content.size(), pFile);
        fclose(pFile);
    }
    ~SStreamFiles()
    {
        ClosePackage();
        std::string Command = "rm -rf '" + m_Directory + "'";
        if (system(Command.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", m_Directory.c_str());
    }
    std::string m_Directory;
};

void ReadWhole(benchmark::State& State, const char* pName)
{
    static SStreamFiles s_Files;
    OpenPackage((s_Files.m_Directory + "/sounds.pak").c_str());
    const std::string Path = pName[0] == '/' ? s_Files.m_Directory + pName : pName;
    static char s_Buffer[kSoundSize];
    for (auto _ : State)
    {
        PackStream Stream(Path.c_str());
        benchmark::DoNotOptimize(Stream.Read(Stream.Size(), s_Buffer));
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * kSoundSize);
}

void OpenCompressedEntry(benchmark::State& State) { ReadWhole(State, "packed.wav"); }
void OpenStoredEntry(benchmark::State& State) { ReadWhole(State, "stored.wav"); }
void OpenPlainFile(benchmark::State& State) { ReadWhole(State, "/plain.wav"); }

void CountAllocations(benchmark::State& State, unsigned long long Before)
{
    State.counters["allocations"] = benchmark::Counter(double(MemoryManager::GetAllocationCount() - Before),
                                                       benchmark::Counter::kAvgIterations);
}

// A context of 40 settings, as many as a busy sound definition set holds.
const HashedString& FillContext()
{
    static const HashedString kContext("BenchmarkSounds");
    for (int i = 0; i < 40; ++i)
        ConfigManager::GetInstance()->SetFloat(SimpleString::PrintF("Weight%d", i), float(i), kContext);
    return kContext;
}

void ReadByKeptHash(benchmark::State& State)
{
    const HashedString& Context = FillContext();
    static const HashedString kName("Weight17");
    const unsigned long long Before = MemoryManager::GetAllocationCount();
    for (auto _ : State)
        benchmark::DoNotOptimize(ConfigManager::GetInstance()->GetFloat(kName, 0.0f, Context));
    CountAllocations(State, Before);
}

void ReadByHashingName(benchmark::State& State)
{
    const HashedString& Context = FillContext();
    const unsigned long long Before = MemoryManager::GetAllocationCount();
    for (auto _ : State)
        benchmark::DoNotOptimize(ConfigManager::GetInstance()->GetFloat("Weight17", 0.0f, Context));
    CountAllocations(State, Before);
}

void ReadByFormattedName(benchmark::State& State)
{
    const HashedString& Context = FillContext();
    const SimpleString Pattern("Weight%d");
    const unsigned long long Before = MemoryManager::GetAllocationCount();
    for (auto _ : State)
        benchmark::DoNotOptimize(ConfigManager::GetInstance()->GetArrayFloat(Pattern, 17, 0.0f, Context));
    CountAllocations(State, Before);
}

} // namespace

BENCHMARK(OpenCompressedEntry);
BENCHMARK(OpenStoredEntry);
BENCHMARK(OpenPlainFile);
BENCHMARK(ReadByKeptHash);
BENCHMARK(ReadByHashingName);
BENCHMARK(ReadByFormattedName);
