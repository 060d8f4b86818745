// silentmixergametests -- the silent mixer against a rendered mix, and the graph mixer (the
// browser's) against the silent mixer: a long game gives every sound instance the same life, frame
// for frame.
#include "gametestsupport.h"

#include "audiograph.h"
#include "fmodaudiosystem.h"
#include "graphmixer.h"
#include "openalmixer.h"
#include "silentmixer.h"

#include <algorithm>
#include <map>
#include <unistd.h>

namespace
{
// One sound instance's life: the frames that first and last saw it registered, and when it went.
struct SInstanceLife
{
    int m_Born;
    int m_Deleted;
    bool operator==(const SInstanceLife& Other) const { return m_Born == Other.m_Born && m_Deleted == Other.m_Deleted; }
    bool operator<(const SInstanceLife& Other) const { return m_Born != Other.m_Born ? m_Born < Other.m_Born : m_Deleted < Other.m_Deleted; }
};

// A graph that only knows which of its voices sound.
class SoundingGraph : public IAudioGraph
{
public:
    bool Open() override { return true; }
    GraphBuffer CreateBuffer(const void*, unsigned int) override { return ++m_Buffers; }
    void ReleaseBuffer(GraphBuffer) override {}
    void StartVoice(int Voice, GraphBuffer, bool, double) override { m_Sounding[Voice] = true; }
    void StopVoice(int Voice) override { m_Sounding[Voice] = false; }
    void SetVoiceGain(int, float) override {}
    void SetVoicePan(int, float) override {}
    void SetVoiceBus(int, int) override {}
    void SetBusReverb(int, float, const float*, const float*, int) override {}

    int NumSounding() const
    {
        auto Sounds = [](const std::pair<const int, bool>& Voice) { return Voice.second; };
        return int(std::count_if(m_Sounding.begin(), m_Sounding.end(), Sounds));
    }

private:
    GraphBuffer m_Buffers = 0;
    std::map<int, bool> m_Sounding;
};

// What a run's audio system did: every instance's life, the voices busy after every frame, and
// the voices a graph sounded then.
struct SAudioRecord
{
    std::vector<SInstanceLife> m_Lives;
    std::vector<int> m_ChannelsPlaying;
    std::vector<int> m_Sounding;
    std::map<ISoundInstance*, int> m_Live;   // instance -> frame first seen
    int m_Frame = 0;

    static void OnDelete(void* pUserData, ISoundInstance* pInstance)
    {
        SAudioRecord& Record = *static_cast<SAudioRecord*>(pUserData);
        Record.m_Lives.push_back(SInstanceLife{Record.m_Live[pInstance], Record.m_Frame});
        Record.m_Live.erase(pInstance);
    }
};

class SilentMixerGameTest : public GameTest
{
protected:
    // Plays Frames frames of the same keys and seed through an audio system over pMixer: fire every
    // 8 frames, turn and fly in bursts, Enter every 600 frames (a restart whenever dead).
    static SAudioRecord Play(IMixer* pMixer, int Frames, const SoundingGraph* pGraph = nullptr)
    {
        char Saved[4096];
        EXPECT_NE(nullptr, getcwd(Saved, sizeof(Saved)));
        EXPECT_EQ(0, chdir(QUARNIX_TESTS_SOUND_DIR));   // the sounds are opened by their plain names
        SAudioRecord Record;
        FMODAudioSystem Audio(pMixer);
        Audio.AddInstanceDeleteCallback(SInstanceDeleteCallback{SAudioRecord::OnDelete, &Record});
        g_AudioSystem = &Audio;
        ScriptedKeys Keys;
        SetKeyStateSource(&Keys);
        RebuildContent();
        SetStep(1.0f / 60.0f);
        g_Running = true;
        StartGame();
        for (Record.m_Frame = 1; Record.m_Frame <= Frames; ++Record.m_Frame)
        {
            const int Frame = Record.m_Frame;
            Keys.ReleaseAll();
            if (Frame % 8 == 0)
                Keys.Press(EVK_Space);
            if (Frame % 40 < 6)
                Keys.Press('E');
            if (Frame % 300 < 50)
                Keys.Press('W');
            if (Frame % 600 == 0)
                Keys.Press(EVK_Enter);
            if (!RunFrame())
                StartGame();
            for (Map<ISoundInstance*, ISoundInstance*>::Iterator Iter = Audio.m_SoundInstances.Begin(); Iter != Audio.m_SoundInstances.End(); ++Iter)
                Record.m_Live.emplace(Iter.GetValue(), Frame);
            Record.m_ChannelsPlaying.push_back(Audio.GetNumChannelsPlaying());
            if (pGraph)
                Record.m_Sounding.push_back(pGraph->NumSounding());
        }
        g_AudioSystem = nullptr;
        EXPECT_EQ(0, chdir(Saved));
        // Within a frame instances go in the order of their addresses, which differ between runs.
        std::sort(Record.m_Lives.begin(), Record.m_Lives.end());
        return Record;
    }
};
}

// Two runs of the same game: every instance born and deleted on the same frames, and the same
// voices busy after every frame.
static void ExpectSameLives(const SAudioRecord& Expected, const char* pExpected,
                            const SAudioRecord& Got, const char* pGot)
{
    ASSERT_GT(Expected.m_Lives.size(), 1000u);
    ASSERT_EQ(Expected.m_Lives.size(), Got.m_Lives.size());
    for (size_t i = 0; i < Expected.m_Lives.size(); ++i)
        ASSERT_TRUE(Expected.m_Lives[i] == Got.m_Lives[i])
            << "instance " << i << ": " << pExpected << " " << Expected.m_Lives[i].m_Born
            << " to " << Expected.m_Lives[i].m_Deleted << ", " << pGot << " "
            << Got.m_Lives[i].m_Born << " to " << Got.m_Lives[i].m_Deleted;
    EXPECT_EQ(Expected.m_ChannelsPlaying, Got.m_ChannelsPlaying);
}

// Twenty thousand frames through waves, deaths and restarts: instances live as with a rendered mix.
TEST_F(SilentMixerGameTest, InstancesLiveAsLongAsWithARenderedMix)
{
    const int kFrames = 20000;
    SAudioRecord Rendered = Play(new OpenALMixer(EMO_Loopback), kFrames);
    SAudioRecord Silent = Play(new SilentMixer(), kFrames);
    ExpectSameLives(Rendered, "rendered", Silent, "silent");
}

// The same game on the graph mixer: every instance lives as with the silent mixer, and after every
// frame the graph sounds exactly the voices busy (the game pauses nothing once started).
TEST_F(SilentMixerGameTest, GraphMixerInstancesLiveAsWithTheSilentMixer)
{
    const int kFrames = 20000;
    SoundingGraph* pGraph = new SoundingGraph();
    SAudioRecord Graphed = Play(new GraphMixer(pGraph), kFrames, pGraph);
    SAudioRecord Silent = Play(new SilentMixer(), kFrames);
    ExpectSameLives(Silent, "silent", Graphed, "graph");
    EXPECT_EQ(Graphed.m_ChannelsPlaying, Graphed.m_Sounding);
}
