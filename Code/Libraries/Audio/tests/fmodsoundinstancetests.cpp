// fmodsoundinstancetests -- positional pan and attenuation, flat sounds, and what an instance does
// with its channel and its sound.
#include "audiosystemfixture.h"
#include "fmodsound.h"

#include <cmath>

// This file's suite, over the shared fixture.
class FMODSoundInstanceTest : public AudioSystemTest
{
};

namespace
{
struct SPositionCase
{
    const char* m_What;
    Vector m_Location;
    float m_PanBiasNear;
    float m_PanBiasFar;
    float m_RearAttenuation;
    float m_Volume;
    float m_Pan;
};

// Listener at the origin looking along +Y, right +X; falloff distance 2.
const SPositionCase kPositionCases[] = {
    { "ahead at the falloff distance", Vector(0, 2, 0), 0, 0, 0, 0.5f, 0.0f },
    { "right, default settings", Vector(6, 0, 0), 0, 0, 0, 0.25f, 1.0f },
    { "left, default settings", Vector(-2, 0, 0), 0, 0, 0, 0.5f, -1.0f },
    { "half right, default settings", Vector(3, 3, 0), 0, 0, 0, 2.0f / (2.0f + sqrtf(18.0f)), 0.70710677f },
    { "right beyond the far bias", Vector(8, 0, 0), 1, 4, 0, 0.2f, 1.0f },
    { "right inside the near bias", Vector(0.5f, 0, 0), 1, 4, 0, 0.8f, 0.0f },
    { "right between the biases", Vector(2.5f, 0, 0), 1, 4, 0, 2.0f / 4.5f, 0.5f },
    { "behind beyond the far bias", Vector(0, -6, 0), 1, 4, 0.5f, 0.25f * 0.5f, 0.0f },
    { "behind, half pan strength", Vector(0, -2.5f, 0), 1, 4, 0.5f, (2.0f / 4.5f) * 0.75f, 0.0f },
    { "ahead, rear attenuation unused", Vector(0, 6, 0), 1, 4, 0.5f, 0.25f, 0.0f },
    { "at the listener, equal biases", Vector(0, 0, 0), 0, 0, 0.5f, 1.0f, 0.0f },
    { "at both equal biases", Vector(3, 0, 0), 3, 3, 0.5f, 0.4f, 0.0f },
};
}

// Gain is F / (d + F), pan the right-hand component of the direction times the pan strength, and
// sources behind lose up to the rear attenuation; undefined ratios give centred, finite values.
TEST_F(FMODSoundInstanceTest, PositionalPanAndGain)
{
    SDefinition Definition = { ToneFile("long.wav", 10.0f), true };
    Definition.m_FalloffDistance = 2.0f;
    Define("Positional", Definition);
    for (const SPositionCase& Case : kPositionCases)
    {
        SetDefaultFloat("PanBiasNear", Case.m_PanBiasNear);
        SetDefaultFloat("PanBiasFar", Case.m_PanBiasFar);
        SetDefaultFloat("RearAttenuation", Case.m_RearAttenuation);
        FMODSoundInstance* pInstance = PlayInstance("Positional", Case.m_Location);
        RecordingMixer::SChannel* pChannel = ChannelOf(pInstance);
        ASSERT_NE(nullptr, pChannel) << Case.m_What;
        EXPECT_NEAR(Case.m_Volume, pChannel->m_Volume, 1e-6f) << Case.m_What;
        EXPECT_NEAR(Case.m_Pan, pChannel->m_Pan, 1e-6f) << Case.m_What;
        EXPECT_EQ(pChannel->m_Volume, pInstance->m_Attenuation) << Case.m_What;
        pInstance->Stop();
    }
}

// The listener moves; the instance stays where it started and follows in pan and gain.
TEST_F(FMODSoundInstanceTest, PositionalSoundFollowsTheListener)
{
    SDefinition Definition = { ToneFile("long.wav", 10.0f), true };
    Definition.m_FalloffDistance = 1.0f;
    Define("Standing", Definition);
    FMODSoundInstance* pInstance = PlayInstance("Standing", Vector(0, 3, 0));
    EXPECT_FLOAT_EQ(0.25f, ChannelOf(pInstance)->m_Volume);
    SAudioListener Listener = m_pAudioSystem->GetListener();
    Listener.m_Location = Vector(-1, 3, 0);
    m_pAudioSystem->SetListener(Listener);
    m_pAudioSystem->Tick(0.1f, false);
    EXPECT_FLOAT_EQ(0.5f, ChannelOf(pInstance)->m_Volume);
    EXPECT_FLOAT_EQ(1.0f, ChannelOf(pInstance)->m_Pan);
    EXPECT_EQ(3.0f, pInstance->m_Location.y);
}

// Far-off or broken positions never hand the mixer anything but finite values.
TEST_F(FMODSoundInstanceTest, PositionalValuesStayFinite)
{
    SDefinition Definition = { ToneFile("long.wav", 10.0f), true };
    Definition.m_FalloffDistance = 2.0f;
    Define("Wild", Definition);
    const Vector Locations[] = { Vector(3e38f, 3e38f, 0), Vector(INFINITY, 0, 0), Vector(NAN, 1, 2), Vector(1e-30f, 0, 0) };
    for (const Vector& Location : Locations)
    {
        FMODSoundInstance* pInstance = PlayInstance("Wild", Location);
        EXPECT_TRUE(std::isfinite(ChannelOf(pInstance)->m_Volume));
        EXPECT_TRUE(std::isfinite(ChannelOf(pInstance)->m_Pan));
        pInstance->Stop();
    }
    SAudioListener Listener = m_pAudioSystem->GetListener();
    Listener.m_Right = Vector(NAN, 0, 0);
    m_pAudioSystem->SetListener(Listener);
    FMODSoundInstance* pInstance = PlayInstance("Wild", Vector(1, 1, 0));
    EXPECT_TRUE(std::isfinite(ChannelOf(pInstance)->m_Pan));
}

// A 3D sound without a positive falloff distance is reported on every update and then plays
// at full gain, still panned.
TEST_F(FMODSoundInstanceTest, MissingFalloffIsReportedAndUnattenuated)
{
    Define("NoFalloff", { ToneFile("long.wav", 10.0f), true });
    ReportCapture Reports;
    FMODSoundInstance* pInstance = PlayInstance("NoFalloff", Vector(5, 0, 0));
    EXPECT_EQ(1u, Reports.Count("FalloffDistance > 0.0f"));
    EXPECT_EQ("FMODSoundInstance::Tick3D in fmodsoundinstance.cpp at line 104", Reports.Site("FalloffDistance > 0.0f"));
    EXPECT_EQ(1.0f, ChannelOf(pInstance)->m_Volume);
    EXPECT_EQ(1.0f, ChannelOf(pInstance)->m_Pan);
}

// A flat sound keeps attenuation 1: its volume is its category volume, and its pan is never set.
TEST_F(FMODSoundInstanceTest, FlatSoundIsNeverPanned)
{
    SDefinition Definition = { ToneFile("long.wav", 10.0f) };
    Definition.m_Category = "Voice";
    Define("Flat", Definition);
    m_pAudioSystem->DuckCategory(HashedString("Voice"), 0.3f, 0.0f);
    FMODSoundInstance* pInstance = PlayInstance("Flat", Vector(100, -100, 0));
    m_pAudioSystem->Tick(0.1f, false);
    EXPECT_EQ(1.0f, pInstance->m_Attenuation);
    EXPECT_FLOAT_EQ(0.3f, ChannelOf(pInstance)->m_Volume);
    EXPECT_EQ(0, ChannelOf(pInstance)->m_PanCalls);
    EXPECT_EQ(HashedString("Voice"), pInstance->GetCategory());
    EXPECT_FLOAT_EQ(0.3f, pInstance->GetCategoryVolume());
}

// Length and time are milliseconds over 1000; a channel the mixer no longer knows is at 0.
TEST_F(FMODSoundInstanceTest, LengthAndTime)
{
    Define("OneAndAHalf", { ToneFile("one-and-a-half.wav", 1.5f) });
    FMODSoundInstance* pInstance = PlayInstance("OneAndAHalf");
    EXPECT_EQ(1.5f, pInstance->GetSound()->GetLength());
    m_pAudioSystem->Tick(0.25f, false);
    EXPECT_EQ(0.25f, pInstance->GetTime());
    pInstance->Stop();
    EXPECT_EQ(0.0f, pInstance->GetTime());
    EXPECT_TRUE(pInstance->IsFinished());
}

// Deleting an instance stops a channel that is playing or paused; a finished one is left alone.
TEST_F(FMODSoundInstanceTest, DeletingAnInstanceStopsItsChannel)
{
    Define("Deleted", { ToneFile("one-second.wav", 1.0f) });
    FMODSoundInstance* pPlaying = PlayInstance("Deleted");
    FMODSoundInstance* pPaused = PlayInstance("Deleted");
    pPaused->SetPaused(true);
    MixerChannel Playing = pPlaying->m_Channel;
    MixerChannel Paused = pPaused->m_Channel;
    m_pMixer->m_Calls.clear();
    m_pAudioSystem->FreeSoundInstances();
    EXPECT_TRUE(m_pMixer->Called("StopChannel " + std::to_string(Playing)));
    EXPECT_TRUE(m_pMixer->Called("StopChannel " + std::to_string(Paused)));
    EXPECT_EQ(0, m_pMixer->GetChannelsPlaying());

    FMODSoundInstance* pEnded = PlayInstance("Deleted");
    MixerChannel Ended = pEnded->m_Channel;
    m_pMixer->Update(2.0f);
    m_pMixer->m_Calls.clear();
    m_pAudioSystem->Tick(0.0f, false);
    EXPECT_FALSE(m_pMixer->Called("StopChannel " + std::to_string(Ended)));
}
