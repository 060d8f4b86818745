// audiosystembenchmarks -- the audio system's cost per frame with a full set of voices, and of
// playing a cached definition, over the loopback device.
#include "configmanager.h"
#include "fmodaudiosystem.h"
#include "isoundinstance.h"
#include "openalmixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const int kNumInstances = 32;

// A looping one-second tone file, a flat and a positional definition of it.
std::string MakeDefinitions()
{
    static std::string s_Path;
    if (!s_Path.empty())
        return s_Path;
    s_Path = "/tmp/quarnix-audio-benchmark-" + std::to_string(getpid()) + ".wav";
    const int Rate = 44100;
    std::vector<short> Samples(Rate);
    for (int i = 0; i < Rate; ++i)
        Samples[i] = short(8000.0 * sin(2.0 * M_PI * 440.0 * i / Rate));
    unsigned int DataBytes = unsigned(Samples.size() * 2);
    unsigned char Header[44] = { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                 0x44, 0xAC, 0, 0, 0x88, 0x58, 0x01, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0 };
    unsigned int RiffBytes = 36 + DataBytes;
    for (int i = 0; i < 4; ++i)
    {
        Header[4 + i] = (unsigned char)(RiffBytes >> (8 * i));
        Header[40 + i] = (unsigned char)(DataBytes >> (8 * i));
    }
    FILE* pFile = fopen(s_Path.c_str(), "wb");
    fwrite(Header, sizeof(Header), 1, pFile);
    fwrite(Samples.data(), DataBytes, 1, pFile);
    fclose(pFile);

    ConfigManager* pConfig = ConfigManager::GetInstance();
    const char* Names[] = { "BenchFlat", "BenchPositional" };
    for (int i = 0; i < 2; ++i)
    {
        HashedString Context(Names[i]);
        pConfig->SetBool(HashedString("3DSound"), i == 1, Context);
        pConfig->SetString(HashedString("Source"), s_Path.c_str(), Context);
        pConfig->SetBool(HashedString("Stream"), false, Context);
        pConfig->SetBool(HashedString("Looping"), true, Context);
        pConfig->SetFloat(HashedString("FalloffDistance"), 2.0f, Context);
    }
    return s_Path;
}

FMODAudioSystem* MakeAudioSystem()
{
    MakeDefinitions();
    FMODAudioSystem* pAudioSystem = new FMODAudioSystem(new OpenALMixer(EMO_Loopback));
    SAudioListener Listener;
    Listener.m_Forward = Vector(0.0f, 1.0f, 0.0f);
    Listener.m_Right = Vector(1.0f, 0.0f, 0.0f);
    Listener.m_Up = Vector(0.0f, 0.0f, 1.0f);
    pAudioSystem->SetListener(Listener);
    return pAudioSystem;
}

// 32 live instances, half of them positional, all around the listener.
void StartInstances(FMODAudioSystem* pAudioSystem)
{
    for (int i = 0; i < kNumInstances; ++i)
    {
        float Angle = float(i) * 0.4f;
        pAudioSystem->Play(i % 2 ? "BenchPositional" : "BenchFlat", Vector(5.0f * cosf(Angle), 5.0f * sinf(Angle), 0.0f));
    }
}
}

// One frame's audio work on the game's thread with a sound device (the device mixes elsewhere):
// mixer update, fades, and 32 instance updates.
static void BM_TickWith32Instances(benchmark::State& State)
{
    FMODAudioSystem* pAudioSystem = MakeAudioSystem();
    StartInstances(pAudioSystem);
    for (auto _ : State)
        pAudioSystem->Tick(0.0f, false);
    State.counters["instances"] = double(pAudioSystem->m_SoundInstances.Size());
    delete pAudioSystem;
}
BENCHMARK(BM_TickWith32Instances);

// The same frame without a device or into a WAV file: Tick also mixes 1/60 s of 32 voices.
static void BM_TickWith32InstancesRendering(benchmark::State& State)
{
    FMODAudioSystem* pAudioSystem = MakeAudioSystem();
    StartInstances(pAudioSystem);
    for (auto _ : State)
        pAudioSystem->Tick(1.0f / 60.0f, false);
    State.counters["instances"] = double(pAudioSystem->m_SoundInstances.Size());
    delete pAudioSystem;
}
BENCHMARK(BM_TickWith32InstancesRendering);

// Playing a definition whose sound is cached: configuration reads, cache look-up, a new instance
// on a free voice and its first update. Instances are freed, untimed, every 32 plays.
static void BM_PlayCached(benchmark::State& State)
{
    FMODAudioSystem* pAudioSystem = MakeAudioSystem();
    pAudioSystem->Play("BenchPositional", Vector(1.0f, 2.0f, 0.0f));
    pAudioSystem->FreeSoundInstances();
    int Live = 0;
    for (auto _ : State)
    {
        benchmark::DoNotOptimize(pAudioSystem->Play("BenchPositional", Vector(1.0f, 2.0f, 0.0f)));
        if (++Live == kNumInstances)
        {
            State.PauseTiming();
            pAudioSystem->FreeSoundInstances();
            Live = 0;
            State.ResumeTiming();
        }
    }
    delete pAudioSystem;
}
BENCHMARK(BM_PlayCached);

BENCHMARK_MAIN();
