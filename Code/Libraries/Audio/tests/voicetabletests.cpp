// voicetabletests -- the mixers' shared bookkeeping: the oldest voice taken, ended voices freed, reverbs moved between groups.
#include "voicetable.h"

#include <gtest/gtest.h>

namespace
{
struct SVoice;

struct SSound
{
    SVoice* m_StreamVoice;
};

struct SVoice
{
    SSound* m_Sound;
    bool m_Paused;
    bool m_Ended;
    MixerGroup m_Group;
    unsigned long long m_StartOrder;
    int m_Index;
};

struct SGroup
{
    MixerDSP m_DSP;
};

struct SDSP
{
    MixerGroup m_Group;
};

// Two voices playing one sound, started in the order given; answers their handles.
void PlayTwo(HandlePool<SVoice>& Voices, SSound& Sound, unsigned long long FirstOrder,
             unsigned long long SecondOrder, MixerChannel* pChannels)
{
    for (int i = 0; i < 2; ++i)
    {
        SVoice& Voice = Voices.At(Voices.Add());
        Voice.m_Index = i;
        Voice.m_Sound = &Sound;
        Voice.m_StartOrder = i == 0 ? FirstOrder : SecondOrder;
        pChannels[i] = Voices.Take(i);
    }
}
}

// With every voice busy, the one started longest ago is freed and taken; its stream lets go of it.
TEST(VoiceTable, FullTableTakesTheOldestVoice)
{
    HandlePool<SVoice> Voices(2);
    SSound Sound = {};
    MixerChannel Channels[2];
    PlayTwo(Voices, Sound, 9, 4, Channels);
    Sound.m_StreamVoice = &Voices.At(1);
    int Freed = 0;
    auto Free = [&](SVoice& Voice) { ++Freed; ReleaseVoiceSlot(Voices, Voice); };

    EXPECT_EQ(2, CountPlayingVoices(Voices, Free));
    SVoice& Taken = TakeOldestVoice(Voices, Free);
    EXPECT_EQ(&Voices.At(1), &Taken);
    EXPECT_EQ(1, Freed);
    EXPECT_EQ(nullptr, Taken.m_Sound);
    EXPECT_EQ(nullptr, Sound.m_StreamVoice);
    EXPECT_EQ(nullptr, FindPlayingVoice(Voices, Channels[1], Free));
    EXPECT_EQ(&Voices.At(0), FindPlayingVoice(Voices, Channels[0], Free));
}

// A voice found ended is freed by the next look at it: it no longer counts, its handle goes stale.
TEST(VoiceTable, EndedVoicesAreFreedWhenFound)
{
    HandlePool<SVoice> Voices(2);
    SSound Sound = {};
    MixerChannel Channels[2];
    PlayTwo(Voices, Sound, 1, 2, Channels);
    auto Free = [&](SVoice& Voice) { ReleaseVoiceSlot(Voices, Voice); };

    Voices.At(0).m_Ended = true;
    EXPECT_EQ(nullptr, FindPlayingVoice(Voices, Channels[0], Free));
    EXPECT_FALSE(Voices.At(0).m_Ended);
    Voices.At(1).m_Ended = true;
    EXPECT_EQ(0, CountPlayingVoices(Voices, Free));
    EXPECT_EQ(&Voices.At(0), &TakeOldestVoice(Voices, Free));
}

// A reverb added to a second group leaves the first, which is answered for its voices to be
// routed again; the second group's previous reverb is let go; releasing it empties its group.
TEST(VoiceTable, ReverbMovesBetweenGroups)
{
    HandlePool<SGroup> Groups(4);
    HandlePool<SDSP> DSPs(4);
    MixerGroup First = Groups.Make();
    MixerGroup Second = Groups.Make();
    MixerDSP Reverb = DSPs.Make();
    MixerDSP Other = DSPs.Make();

    EXPECT_EQ(0u, LinkGroupDSP(Groups, DSPs, First, Reverb));
    EXPECT_EQ(0u, LinkGroupDSP(Groups, DSPs, First, Reverb));   // again in the same group
    EXPECT_EQ(0u, LinkGroupDSP(Groups, DSPs, Second, Other));
    EXPECT_EQ(First, LinkGroupDSP(Groups, DSPs, Second, Reverb));
    EXPECT_EQ(0u, Groups.Find(First)->m_DSP);
    EXPECT_EQ(Reverb, Groups.Find(Second)->m_DSP);
    EXPECT_EQ(Second, DSPs.Find(Reverb)->m_Group);
    EXPECT_EQ(0u, DSPs.Find(Other)->m_Group);

    EXPECT_EQ(Second, UnlinkDSP(Groups, *DSPs.Find(Reverb)));
    EXPECT_EQ(0u, Groups.Find(Second)->m_DSP);
    EXPECT_EQ(0u, UnlinkDSP(Groups, *DSPs.Find(Reverb)));
}
