// graphmixertests -- the graph mixer answers as the silent mixer does, and its graph plays what the
// clock says: voices started from the clock's position, stopped when it ends them, panned, routed
// and reverberated as asked.
#include "audiotestsupport.h"
#include "graphmixer.h"
#include "mixerfactory.h"
#include "recordinggraph.h"
#include "silentmixer.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// The script's sounds: samples and streams, mono and stereo, of several rates, looping or not.
struct SSoundCase
{
    float m_Seconds;
    int m_SampleRate;
    int m_NumChannels;
    bool m_Looping;
    bool m_Stream;
};

const SSoundCase kSounds[] = {
    { 0.3f, 44100, 1, false, false }, { 0.5f, 22050, 2, false, false },
    { 0.2f, 32000, 1, true, false },  { 0.4f, 44100, 1, false, true },
    { 0.25f, 48000, 2, true, true },
};

enum EAction
{
    EA_Play,
    EA_PlayPaused,
    EA_Pause,
    EA_Resume,
    EA_Stop,
    EA_ReleaseSound
};

// At update m_Update: the action on sound m_Arg (plays, release) or on the m_Arg-th channel played.
struct SStep
{
    int m_Update;
    EAction m_Action;
    int m_Arg;
};

// Three voices for up to five channels at once: voices are taken over, streams leave their voice.
const SStep kScript[] = {
    { 0, EA_Play, 0 },   { 0, EA_Play, 2 },          { 5, EA_Play, 1 },        { 10, EA_Pause, 1 },
    { 12, EA_Play, 3 },  { 20, EA_Resume, 1 },       { 25, EA_PlayPaused, 0 }, { 30, EA_Resume, 4 },
    { 35, EA_Stop, 2 },  { 40, EA_Play, 3 },         { 45, EA_Play, 4 },       { 50, EA_Pause, 6 },
    { 55, EA_Play, 2 },  { 60, EA_ReleaseSound, 2 }, { 62, EA_Resume, 6 },     { 70, EA_Play, 1 },
    { 80, EA_Pause, 7 }, { 84, EA_Resume, 7 },       { 90, EA_Play, 0 },       { 100, EA_Stop, 7 },
};

MixerSound LoadSound(IMixer& Mixer, const SSoundCase& Case, int Index)
{
    std::vector<unsigned char> Bytes =
        MakeToneWav(Case.m_Seconds, 440.0f, 0.5f, Case.m_SampleRate, Case.m_NumChannels);
    if (!Case.m_Stream)
        return Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), Case.m_Looping);
    // A stream's file window lies inside a larger file, as in a package.
    std::vector<unsigned char> File(100 + Bytes.size() + 50, 0xAA);
    std::copy(Bytes.begin(), Bytes.end(), File.begin() + 100);
    const std::string Path = TempPath(("graphmixer-" + std::to_string(Index) + ".wav").c_str());
    EXPECT_TRUE(WriteBytes(Path, File));
    return Mixer.CreateStreamSound(Path.c_str(), 100, unsigned(Bytes.size()), Case.m_Looping);
}

// Runs the script on a mixer; after every update, what it answers about every channel. With a
// graph, every update also checks that the graph sounds exactly the channels playing unpaused.
std::vector<std::string> RunScript(IMixer& Mixer, const RecordingGraph* pGraph)
{
    EXPECT_TRUE(Mixer.Init(3));
    std::vector<MixerSound> Sounds;
    for (const SSoundCase& Case : kSounds)
        Sounds.push_back(LoadSound(Mixer, Case, int(Sounds.size())));
    std::vector<std::string> Lines;
    for (MixerSound Sound : Sounds)
        Lines.push_back("length " + std::to_string(Mixer.GetSoundLength(Sound)));
    std::vector<MixerChannel> Channels;
    for (int Update = 0; Update < 120; ++Update)
    {
        for (const SStep& Step : kScript)
        {
            if (Step.m_Update != Update)
                continue;
            if (Step.m_Action == EA_Play || Step.m_Action == EA_PlayPaused)
                Channels.push_back(
                    Mixer.PlaySound(Sounds[size_t(Step.m_Arg)], Step.m_Action == EA_PlayPaused));
            else if (Step.m_Action == EA_ReleaseSound)
                Mixer.ReleaseSound(Sounds[size_t(Step.m_Arg)]);
            else if (Step.m_Action == EA_Stop)
                Mixer.StopChannel(Channels[size_t(Step.m_Arg)]);
            else
                Mixer.SetChannelPaused(Channels[size_t(Step.m_Arg)], Step.m_Action == EA_Pause);
        }
        Mixer.Update(1.0f / 60.0f);
        // What the graph sounds is taken before the queries, which may free voices found ended.
        const int Sounding = pGraph ? pGraph->NumSounding() : 0;
        std::string Line =
            std::to_string(Update) + ": busy " + std::to_string(Mixer.GetChannelsPlaying());
        int Audible = 0;
        for (MixerChannel Channel : Channels)
        {
            bool Playing = Mixer.IsChannelPlaying(Channel);
            bool Paused = Mixer.GetChannelPaused(Channel);
            Audible += Playing && !Paused;
            Line += " | " + std::to_string(Playing) + std::to_string(Paused) + " " +
                    std::to_string(Mixer.GetChannelPosition(Channel));
        }
        if (pGraph)
        {
            EXPECT_EQ(Audible, Sounding) << "update " << Update;
        }
        Lines.push_back(Line);
    }
    return Lines;
}

class GraphMixerTest : public ::testing::Test
{
protected:
    GraphMixerTest() : m_pGraph(new RecordingGraph()), m_Mixer(m_pGraph)
    {
        EXPECT_TRUE(m_Mixer.Init(4));
    }

    MixerSound Load(float Seconds, int NumChannels = 1, bool Looping = false)
    {
        std::vector<unsigned char> Bytes = MakeToneWav(Seconds, 440.0f, 0.5f, 44100, NumChannels);
        return m_Mixer.CreateSampleSound(Bytes.data(), unsigned(Bytes.size()), Looping);
    }

    void Run(int Updates)
    {
        for (int i = 0; i < Updates; ++i)
            m_Mixer.Update(1.0f / 60.0f);
    }

    RecordingGraph::SVoice& VoiceOf(MixerChannel Channel)
    {
        return m_pGraph->m_Voices[HandleSlot(Channel)];
    }

    RecordingGraph* m_pGraph;   // owned by the mixer
    GraphMixer m_Mixer;
};
}   // namespace

// One long script: every answer after every update is the silent mixer's, and the graph sounds
// the channels that play unpaused, no more and no fewer.
TEST(GraphMixer, AnswersAsTheSilentMixer)
{
    SilentMixer Silent;
    RecordingGraph* pGraph = new RecordingGraph();
    GraphMixer Graphed(pGraph);
    std::vector<std::string> Expected = RunScript(Silent, nullptr);
    std::vector<std::string> Got = RunScript(Graphed, pGraph);
    ASSERT_EQ(Expected.size(), Got.size());
    for (size_t i = 0; i < Expected.size(); ++i)
        EXPECT_EQ(Expected[i], Got[i]);
}

// A paused channel's voice falls silent; resumed, it starts again from where the clock held it,
// and a looping one from where it stands in its loop.
TEST_F(GraphMixerTest, ResumesFromTheClocksPosition)
{
    MixerChannel Once = m_Mixer.PlaySound(Load(1.0f), false);
    MixerChannel Loop = m_Mixer.PlaySound(Load(0.1f, 1, true), false);
    EXPECT_EQ(0.0, VoiceOf(Once).m_Offset);
    EXPECT_TRUE(VoiceOf(Once).m_Started);
    Run(15);   // a quarter second
    m_Mixer.SetChannelPaused(Once, true);
    m_Mixer.SetChannelPaused(Loop, true);
    EXPECT_FALSE(VoiceOf(Once).m_Started);
    EXPECT_FALSE(VoiceOf(Loop).m_Started);
    Run(30);   // held: the clock stands still
    m_Mixer.SetChannelPaused(Once, false);
    m_Mixer.SetChannelPaused(Loop, false);
    m_Mixer.SetChannelPaused(Loop, false);   // already playing: not started twice
    EXPECT_TRUE(VoiceOf(Once).m_Started);
    EXPECT_NEAR(0.25, VoiceOf(Once).m_Offset, 1.0 / 44100.0);
    EXPECT_NEAR(0.05, VoiceOf(Loop).m_Offset, 1.0 / 44100.0);   // 0.25 s round a 0.1 s loop
    EXPECT_TRUE(VoiceOf(Loop).m_Looping);
    EXPECT_EQ(2, VoiceOf(Loop).m_Starts);
}

// A channel started paused is silent until resumed, then starts from its beginning; one that ends
// by the clock, or is stopped, falls silent on that update.
TEST_F(GraphMixerTest, VoicesSoundWhileTheClockPlaysThem)
{
    MixerChannel Held = m_Mixer.PlaySound(Load(0.5f), true);
    MixerChannel Short = m_Mixer.PlaySound(Load(0.1f), false);
    MixerChannel Stopped = m_Mixer.PlaySound(Load(0.5f), false);
    EXPECT_EQ(0, VoiceOf(Held).m_Starts);
    Run(5);
    m_Mixer.SetChannelPaused(Held, false);
    EXPECT_EQ(0.0, VoiceOf(Held).m_Offset);
    EXPECT_TRUE(VoiceOf(Short).m_Started);   // 5/60 s of 0.1 s
    Run(1);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Short));
    EXPECT_FALSE(VoiceOf(Short).m_Started);
    m_Mixer.StopChannel(Stopped);
    EXPECT_FALSE(VoiceOf(Stopped).m_Started);
    EXPECT_EQ(1, m_pGraph->NumSounding());
}

// With every voice busy, the clock takes over the oldest: its voice stops, then plays the new one.
TEST_F(GraphMixerTest, TakenOverVoiceStopsThenPlaysTheNewSound)
{
    std::vector<MixerChannel> Channels;
    for (int i = 0; i < 4; ++i)
        Channels.push_back(m_Mixer.PlaySound(Load(1.0f), false));
    m_pGraph->m_Calls.clear();
    MixerChannel Newest = m_Mixer.PlaySound(Load(1.0f), false);
    EXPECT_FALSE(m_Mixer.IsChannelPlaying(Channels[0]));
    EXPECT_EQ(HandleSlot(Channels[0]), HandleSlot(Newest));
    const int Slot = HandleSlot(Newest);
    std::vector<std::string> Expected = { "CreateBuffer 5", "StopVoice " + std::to_string(Slot),
                                          "StartVoice " + std::to_string(Slot) + " 5 0.0000" };
    EXPECT_EQ(Expected, m_pGraph->m_Calls);
    EXPECT_EQ(4, m_pGraph->NumSounding());
}

// Volume and pan reach the voice clamped; a value that is not a number is silence, or the centre;
// a stereo sound is not panned; a new channel on a used voice starts at full gain, centred.
TEST_F(GraphMixerTest, VolumeAndPanClamped)
{
    struct SCase
    {
        float m_Volume, m_Pan;
        float m_Gain, m_PanSet;
    };
    const SCase Cases[] = {
        { 0.5f, -0.5f, 0.5f, -0.5f },
        { 2.0f, 7.0f, 1.0f, 1.0f },
        { -1.0f, -3.0f, 0.0f, -1.0f },
        { NAN, NAN, 0.0f, 0.0f },
    };
    MixerChannel Mono = m_Mixer.PlaySound(Load(2.0f), false);
    MixerChannel Stereo = m_Mixer.PlaySound(Load(2.0f, 2), false);
    for (const SCase& Case : Cases)
    {
        m_Mixer.SetChannelVolume(Mono, Case.m_Volume);
        m_Mixer.SetChannelPan(Mono, Case.m_Pan);
        m_Mixer.SetChannelPan(Stereo, Case.m_Pan);
        EXPECT_EQ(Case.m_Gain, VoiceOf(Mono).m_Gain) << Case.m_Volume;
        EXPECT_EQ(Case.m_PanSet, VoiceOf(Mono).m_Pan) << Case.m_Pan;
        EXPECT_EQ(0.0f, VoiceOf(Stereo).m_Pan) << Case.m_Pan;
    }
    m_Mixer.StopChannel(Mono);
    MixerChannel Next = m_Mixer.PlaySound(Load(2.0f), false);
    ASSERT_EQ(HandleSlot(Mono), HandleSlot(Next));
    EXPECT_EQ(1.0f, VoiceOf(Next).m_Gain);
    EXPECT_EQ(0.0f, VoiceOf(Next).m_Pan);
}

// A group is a bus: its voices go through it until it goes. Its reverb's thirteen parameters make
// one response at the next update; once the reverb is released, the bus passes its voices on
// unchanged from the next update.
TEST_F(GraphMixerTest, GroupReverbReachesItsBus)
{
    MixerGroup Group = m_Mixer.CreateChannelGroup("Reverb");
    MixerDSP DSP = m_Mixer.CreateReverbDSP();
    m_Mixer.AddGroupDSP(Group, DSP);
    const int Bus = HandleSlot(Group);
    RecordingGraph::SBus& Record = m_pGraph->m_Buses[Bus];
    EXPECT_TRUE(Record.m_Left.empty());   // the default reverb: nothing reverberates
    MixerChannel Channel = m_Mixer.PlaySound(Load(1.0f), true);
    m_Mixer.SetChannelGroup(Channel, Group);
    EXPECT_EQ(Bus, VoiceOf(Channel).m_Bus);

    const float Hall[ERP_Count] = { -600,  0, -100,  0,   1.5f, 0.8f, -1000,
                                    0.02f, 0, 0.03f, 100, 100,  5000 };
    const int Before = Record.m_Responses;
    for (int i = 0; i < ERP_Count; ++i)
        m_Mixer.SetDSPParameter(DSP, i, Hall[i]);
    EXPECT_EQ(Before, Record.m_Responses);
    Run(1);
    EXPECT_EQ(Before + 1, Record.m_Responses);
    EXPECT_NEAR(0.5f, Record.m_DryGain, 0.01f);
    EXPECT_GT(Record.m_Left.size(), size_t(1.5f * 44100));
    Run(1);
    EXPECT_EQ(Before + 1, Record.m_Responses);

    m_Mixer.ReleaseDSP(DSP);
    Run(1);
    EXPECT_EQ(1.0f, Record.m_DryGain);
    EXPECT_TRUE(Record.m_Left.empty());
    m_Mixer.ReleaseChannelGroup(Group);
    EXPECT_EQ(-1, VoiceOf(Channel).m_Bus);
    m_Mixer.SetChannelGroup(Channel, Group);   // a released group routes nowhere
    EXPECT_EQ(-1, VoiceOf(Channel).m_Bus);
}

// A stream's buffer is made from its file window's bytes alone; a released sound's buffer goes.
TEST_F(GraphMixerTest, StreamBufferFromItsWindow)
{
    const SSoundCase Case = { 0.2f, 22050, 1, false, true };
    MixerSound Sound = LoadSound(m_Mixer, Case, 99);
    ASSERT_NE(0u, Sound);
    ASSERT_EQ(1u, m_pGraph->m_Buffers.size());
    EXPECT_EQ(MakeToneWav(0.2f, 440.0f, 0.5f, 22050, 1), m_pGraph->m_Buffers[1].m_Image);
    m_Mixer.PlaySound(Sound, false);
    m_Mixer.ReleaseSound(Sound);
    EXPECT_TRUE(m_pGraph->m_Buffers[1].m_Released);
    EXPECT_EQ(0, m_pGraph->NumSounding());
}

// Without an output the mixer does not open, and the silent mixer plays in its place.
TEST(GraphMixer, SilentWithoutAnOutput)
{
    IMixer* pMixer = OpenMixer(new GraphMixer(new RecordingGraph(false)), 4);
    EXPECT_NE(nullptr, dynamic_cast<SilentMixer*>(pMixer));
    delete pMixer;
}
