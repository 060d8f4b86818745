// fmodaudiosystemtests -- the audio system's settings, its per-frame walk over instances, category
// fades and pausing, and its tear-down, heard through a recording mixer.
#include "audiosystemfixture.h"
#include "fmodsound.h"

#include <vector>

// This file's suite, over the shared fixture.
class FMODAudioSystemTest : public AudioSystemTest
{
};

namespace
{
struct SDeleteRecord
{
    std::vector<std::pair<int, ISoundInstance*> > m_Calls;   // (which callback, instance)
    bool m_RegisteredDuringCallback = false;
};

SDeleteRecord s_Deleted;
IAudioSystem* s_pAudioSystem = nullptr;

void FirstCallback(void* pUserData, ISoundInstance* pInstance)
{
    s_Deleted.m_Calls.push_back(std::make_pair(*static_cast<int*>(pUserData), pInstance));
    s_Deleted.m_RegisteredDuringCallback = s_pAudioSystem->HasSoundInstance(pInstance);
}

void SecondCallback(void* pUserData, ISoundInstance* pInstance)
{
    s_Deleted.m_Calls.push_back(std::make_pair(*static_cast<int*>(pUserData), pInstance));
}
}

// Without settings: 32 voices, the "Reverb" group carrying the reverb with its default
// parameters, no pause or reverb categories, and a zero listener.
TEST(FMODAudioSystemSettings, DefaultsWithoutConfiguration)
{
    RecordingMixer* pMixer = new RecordingMixer();
    FMODAudioSystem AudioSystem(pMixer);
    ASSERT_GE(pMixer->m_Calls.size(), 5u);
    EXPECT_EQ("Init 32", pMixer->m_Calls[0]);
    EXPECT_EQ("CreateChannelGroup Reverb", pMixer->m_Calls[1]);
    EXPECT_EQ("CreateReverbDSP", pMixer->m_Calls[2]);
    EXPECT_EQ(pMixer->m_Group, pMixer->m_DSPGroup);
    const float Defaults[ERP_Count] = { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f, -10000.0f, 0.02f, 0.0f, 0.04f, 100.0f, 100.0f, 5000.0f };
    for (int i = 0; i < ERP_Count; ++i)
        EXPECT_EQ(Defaults[i], pMixer->m_DSPParameters[i]) << "parameter " << i;
    EXPECT_EQ(0u, AudioSystem.m_PauseCategories.Size());
    EXPECT_EQ(0u, AudioSystem.m_ReverbCategories.Size());
    EXPECT_EQ(0.0f, AudioSystem.GetListener().m_Location.x);
    EXPECT_EQ(0.0f, AudioSystem.GetListener().m_Forward.y);
    EXPECT_EQ(nullptr, AudioSystem.m_SoundManager);
    SoundManager* pManager = AudioSystem.GetSoundManager();
    EXPECT_EQ(pManager, AudioSystem.GetSoundManager());
    EXPECT_EQ(&AudioSystem, pManager->m_AudioSystem);
}

// The voice count and the category lists come from the default context; a missing name adds
// the empty category, and a name given twice is listed twice.
TEST_F(FMODAudioSystemTest, ReadsVoicesAndCategoryLists)
{
    SetDefaultInt("MaxChannels", 12);
    SetDefaultInt("NumPauseCategories", 3);
    SetDefaultString("PauseCategory0", "Music");
    SetDefaultString("PauseCategory2", "Music");
    SetDefaultInt("NumReverbCategories", 1);
    SetDefaultString("ReverbCategory0", "Cave");
    RecordingMixer* pMixer = new RecordingMixer();
    FMODAudioSystem AudioSystem(pMixer);
    EXPECT_EQ(12, pMixer->m_MaxChannels);
    ASSERT_EQ(3u, AudioSystem.m_PauseCategories.Size());
    EXPECT_EQ(HashedString("Music"), AudioSystem.m_PauseCategories[0]);
    EXPECT_EQ(0u, AudioSystem.m_PauseCategories[1].m_Hash);
    EXPECT_EQ(HashedString("Music"), AudioSystem.m_PauseCategories[2]);
    ASSERT_EQ(1u, AudioSystem.m_ReverbCategories.Size());
    EXPECT_EQ(HashedString("Cave"), AudioSystem.m_ReverbCategories[0]);
}

// Tick advances the mixer by the frame time before anything else.
TEST_F(FMODAudioSystemTest, TickUpdatesTheMixerFirst)
{
    Define("TickFirst", { ToneFile("one-second.wav", 1.0f) });
    PlayInstance("TickFirst");
    m_pMixer->m_Calls.clear();
    m_pAudioSystem->Tick(0.25f, false);
    ASSERT_FALSE(m_pMixer->m_Calls.empty());
    EXPECT_EQ("Update 0.25", m_pMixer->m_Calls[0]);
}

// A finished instance is shown to every delete callback, in registration order, while still
// registered; then it is deleted and unregistered. A playing one is updated instead.
TEST_F(FMODAudioSystemTest, FinishedInstancesGoAfterTheCallbacks)
{
    Define("Short", { ToneFile("quarter-second.wav", 0.25f) });
    Define("Long", { ToneFile("one-second.wav", 1.0f) });
    int First = 1;
    int Second = 2;
    SInstanceDeleteCallback Callback;
    Callback.m_Callback = FirstCallback;
    Callback.m_UserData = &First;
    m_pAudioSystem->AddInstanceDeleteCallback(Callback);
    Callback.m_Callback = SecondCallback;
    Callback.m_UserData = &Second;
    m_pAudioSystem->AddInstanceDeleteCallback(Callback);
    s_Deleted = SDeleteRecord();
    s_pAudioSystem = m_pAudioSystem;

    ISoundInstance* pShort = m_pAudioSystem->Play("Short", Vector());
    ISoundInstance* pLong = m_pAudioSystem->Play("Long", Vector());
    m_pAudioSystem->Tick(0.2f, false);
    EXPECT_TRUE(s_Deleted.m_Calls.empty());
    m_pAudioSystem->Tick(0.2f, false);   // the short one ends during this update
    ASSERT_EQ(2u, s_Deleted.m_Calls.size());
    EXPECT_EQ(std::make_pair(1, pShort), s_Deleted.m_Calls[0]);
    EXPECT_EQ(std::make_pair(2, pShort), s_Deleted.m_Calls[1]);
    EXPECT_TRUE(s_Deleted.m_RegisteredDuringCallback);
    EXPECT_FALSE(m_pAudioSystem->HasSoundInstance(pShort));
    EXPECT_TRUE(m_pAudioSystem->HasSoundInstance(pLong));
    EXPECT_EQ(1u, m_pAudioSystem->m_SoundInstances.Size());

    // Stopped from outside: gone at the next Tick, after the callbacks saw it.
    pLong->Stop();
    EXPECT_TRUE(m_pAudioSystem->HasSoundInstance(pLong));
    m_pAudioSystem->Tick(0.0f, false);
    EXPECT_EQ(4u, s_Deleted.m_Calls.size());
    EXPECT_FALSE(m_pAudioSystem->HasSoundInstance(pLong));
}

// A paused instance is not finished, however long it waits.
TEST_F(FMODAudioSystemTest, PausedInstanceStays)
{
    Define("Held", { ToneFile("quarter-second.wav", 0.25f) });
    ISoundInstance* pInstance = m_pAudioSystem->Play("Held", Vector());
    pInstance->SetPaused(true);
    for (int i = 0; i < 10; ++i)
        m_pAudioSystem->Tick(0.5f, false);
    EXPECT_TRUE(m_pAudioSystem->HasSoundInstance(pInstance));
    EXPECT_EQ(1, m_pAudioSystem->GetNumChannelsPlaying());
    pInstance->SetPaused(false);
    m_pAudioSystem->Tick(0.5f, false);
    m_pAudioSystem->Tick(0.0f, false);
    EXPECT_FALSE(m_pAudioSystem->HasSoundInstance(pInstance));
    EXPECT_EQ(0, m_pAudioSystem->GetNumChannelsPlaying());
}

// Instances of a pause category follow GamePaused, once per listing of the category; others, and
// every instance when no category pauses, never do.
TEST_F(FMODAudioSystemTest, PauseCategoriesFollowTheGame)
{
    SetDefaultInt("NumPauseCategories", 2);
    SetDefaultString("PauseCategory0", "World");
    SetDefaultString("PauseCategory1", "World");
    RecordingMixer* pMixer = new RecordingMixer();
    FMODAudioSystem AudioSystem(pMixer);
    SDefinition World = { ToneFile("one-second.wav", 1.0f) };
    World.m_Category = "World";
    Define("PausingWorld", World);
    Define("PausingFlat", { ToneFile("one-second.wav", 1.0f) });
    FMODSoundInstance* pWorld = static_cast<FMODSoundInstance*>(AudioSystem.Play("PausingWorld", Vector()));
    FMODSoundInstance* pFlat = static_cast<FMODSoundInstance*>(AudioSystem.Play("PausingFlat", Vector()));
    int WorldCallsBefore = pMixer->FindChannel(pWorld->m_Channel)->m_PauseCalls;

    AudioSystem.Tick(0.1f, true);
    EXPECT_TRUE(pMixer->FindChannel(pWorld->m_Channel)->m_Paused);
    EXPECT_EQ(WorldCallsBefore + 2, pMixer->FindChannel(pWorld->m_Channel)->m_PauseCalls);
    EXPECT_FALSE(pMixer->FindChannel(pFlat->m_Channel)->m_Paused);
    AudioSystem.Tick(5.0f, true);   // paused, so not finished
    EXPECT_TRUE(AudioSystem.HasSoundInstance(pWorld));
    EXPECT_FALSE(AudioSystem.HasSoundInstance(pFlat));
    AudioSystem.Tick(0.1f, false);
    EXPECT_FALSE(pMixer->FindChannel(pWorld->m_Channel)->m_Paused);

    // The default configuration pauses nothing.
    Define("NotPausing", { ToneFile("one-second.wav", 1.0f) });
    FMODSoundInstance* pInstance = PlayInstance("NotPausing");
    m_pAudioSystem->Tick(0.1f, true);
    EXPECT_FALSE(ChannelOf(pInstance)->m_Paused);
}

// A missing pause category name is the empty category, which pauses every sound without one.
TEST_F(FMODAudioSystemTest, EmptyPauseCategoryMatchesUncategorisedSounds)
{
    SetDefaultInt("NumPauseCategories", 1);
    RecordingMixer* pMixer = new RecordingMixer();
    FMODAudioSystem AudioSystem(pMixer);
    Define("Uncategorised", { ToneFile("one-second.wav", 1.0f) });
    FMODSoundInstance* pInstance = static_cast<FMODSoundInstance*>(AudioSystem.Play("Uncategorised", Vector()));
    AudioSystem.Tick(0.1f, true);
    EXPECT_TRUE(pMixer->FindChannel(pInstance->m_Channel)->m_Paused);
}

// Every instance, categorised or not, is held by SetAllPaused however long the Ticks run, and all
// go on together; a sound started meanwhile plays at once.
TEST_F(AudioSystemTest, AllPausedHoldsEveryInstance)
{
    SDefinition World = {ToneFile("one-second.wav", 1.0f)};
    World.m_Category = "World";
    Define("HeldWorld", World);
    Define("HeldFlat", {ToneFile("one-second.wav", 1.0f)});
    FMODSoundInstance* pWorld = PlayInstance("HeldWorld");
    FMODSoundInstance* pFlat = PlayInstance("HeldFlat");
    m_pAudioSystem->SetAllPaused(true);
    m_pAudioSystem->Tick(5.0f, false);
    EXPECT_TRUE(ChannelOf(pWorld)->m_Paused);
    EXPECT_TRUE(ChannelOf(pFlat)->m_Paused);
    EXPECT_TRUE(m_pAudioSystem->HasSoundInstance(pWorld));
    EXPECT_TRUE(m_pAudioSystem->HasSoundInstance(pFlat));
    FMODSoundInstance* pNew = PlayInstance("HeldFlat");
    EXPECT_FALSE(ChannelOf(pNew)->m_Paused);

    m_pAudioSystem->SetAllPaused(false);
    EXPECT_FALSE(ChannelOf(pWorld)->m_Paused);
    m_pAudioSystem->Tick(5.0f, false);
    m_pAudioSystem->Tick(0.0f, false);
    EXPECT_FALSE(m_pAudioSystem->HasSoundInstance(pWorld));
    EXPECT_FALSE(m_pAudioSystem->HasSoundInstance(pFlat));
}

// The master volume scales every instance's gain on top of its category's: live instances at once,
// new ones from their first samples; 0 silences, values outside 0 to 1 are held to it, and 1 leaves
// every gain exactly as it was.
TEST_F(AudioSystemTest, MasterVolumeScalesEveryInstance)
{
    SDefinition Definition = {ToneFile("long.wav", 10.0f)};
    Definition.m_Category = "Music";
    Define("MasterMusic", Definition);
    m_pAudioSystem->DuckCategory(HashedString("Music"), 0.5f, 0.0f);
    FMODSoundInstance* pLive = PlayInstance("MasterMusic");
    EXPECT_EQ(0.5f, ChannelOf(pLive)->m_Volume);

    m_pAudioSystem->SetMasterVolume(0.5f);
    EXPECT_EQ(0.25f, ChannelOf(pLive)->m_Volume);
    FMODSoundInstance* pNew = PlayInstance("MasterMusic");
    EXPECT_EQ(0.25f, ChannelOf(pNew)->m_Volume);
    m_pAudioSystem->SetMasterVolume(0.0f);
    EXPECT_EQ(0.0f, ChannelOf(pLive)->m_Volume);
    m_pAudioSystem->Tick(0.1f, false);
    EXPECT_EQ(0.0f, ChannelOf(pNew)->m_Volume);
    m_pAudioSystem->SetMasterVolume(7.0f);
    EXPECT_EQ(1.0f, m_pAudioSystem->GetMasterVolume());
    EXPECT_EQ(0.5f, ChannelOf(pLive)->m_Volume);
    m_pAudioSystem->SetMasterVolume(-1.0f);
    EXPECT_EQ(0.0f, m_pAudioSystem->GetMasterVolume());
}

// A category never ducked reads 1 and gets no entry; a duck of duration 0 applies at once; a fade
// moves linearly, and a new duck starts from the value reached. The volume reaches the instances
// in the same Tick.
TEST_F(FMODAudioSystemTest, DuckingFadesCategoryVolumes)
{
    HashedString Music("Music");
    EXPECT_EQ(1.0f, m_pAudioSystem->GetCategoryVolume(Music));
    EXPECT_EQ(0u, m_pAudioSystem->m_CategoryVolumes.Size());

    m_pAudioSystem->DuckCategory(Music, 0.25f, 0.0f);
    EXPECT_EQ(0.25f, m_pAudioSystem->GetCategoryVolume(Music));
    EXPECT_EQ(1u, m_pAudioSystem->m_CategoryVolumes.Size());

    SDefinition Definition = { ToneFile("long.wav", 10.0f) };
    Definition.m_Category = "Music";
    Define("DuckedMusic", Definition);
    FMODSoundInstance* pInstance = PlayInstance("DuckedMusic");
    EXPECT_EQ(0.25f, ChannelOf(pInstance)->m_Volume);

    m_pAudioSystem->DuckCategory(Music, 1.0f, 2.0f);
    EXPECT_EQ(0.25f, m_pAudioSystem->GetCategoryVolume(Music));
    m_pAudioSystem->Tick(0.5f, false);
    EXPECT_FLOAT_EQ(0.4375f, m_pAudioSystem->GetCategoryVolume(Music));
    EXPECT_FLOAT_EQ(0.4375f, ChannelOf(pInstance)->m_Volume);
    m_pAudioSystem->DuckCategory(Music, 0.0f, 1.0f);
    m_pAudioSystem->Tick(0.5f, false);
    EXPECT_FLOAT_EQ(0.21875f, m_pAudioSystem->GetCategoryVolume(Music));
    m_pAudioSystem->Tick(3.0f, false);
    EXPECT_EQ(0.0f, m_pAudioSystem->GetCategoryVolume(Music));
    EXPECT_EQ(0.0f, ChannelOf(pInstance)->m_Volume);
    EXPECT_EQ(1.0f, m_pAudioSystem->GetCategoryVolume(HashedString("Other")));
    EXPECT_EQ(1u, m_pAudioSystem->m_CategoryVolumes.Size());
}

// FreeSoundInstances deletes every instance and stops its channel, without callbacks.
TEST_F(FMODAudioSystemTest, FreeSoundInstancesRunsNoCallbacks)
{
    int Tag = 7;
    SInstanceDeleteCallback Callback;
    Callback.m_Callback = SecondCallback;
    Callback.m_UserData = &Tag;
    m_pAudioSystem->AddInstanceDeleteCallback(Callback);
    s_Deleted = SDeleteRecord();
    Define("Freed", { ToneFile("one-second.wav", 1.0f) });
    m_pAudioSystem->Play("Freed", Vector());
    m_pAudioSystem->Play("Freed", Vector());
    EXPECT_EQ(2, m_pAudioSystem->GetNumChannelsPlaying());
    m_pAudioSystem->FreeSoundInstances();
    EXPECT_EQ(0u, m_pAudioSystem->m_SoundInstances.Size());
    EXPECT_EQ(0, m_pAudioSystem->GetNumChannelsPlaying());
    EXPECT_TRUE(s_Deleted.m_Calls.empty());
}

// Destruction stops the instances (no callbacks), frees the cached sounds, then the reverb, the
// group and the mixer, in that order.
TEST(FMODAudioSystemLifetime, DestructionReleasesInOrder)
{
    Define("TornDown", { ToneFile("one-second.wav", 1.0f) });
    s_Deleted = SDeleteRecord();
    int Tag = 3;
    std::vector<std::string> Calls;
    RecordingMixer* pMixer = new RecordingMixer();
    pMixer->m_pFinalCalls = &Calls;
    FMODAudioSystem* pAudioSystem = new FMODAudioSystem(pMixer);
    SInstanceDeleteCallback Callback;
    Callback.m_Callback = SecondCallback;
    Callback.m_UserData = &Tag;
    pAudioSystem->AddInstanceDeleteCallback(Callback);
    FMODSoundInstance* pInstance = static_cast<FMODSoundInstance*>(pAudioSystem->Play("TornDown", Vector()));
    std::string Stop = "StopChannel " + std::to_string(pInstance->m_Channel);
    std::string Release = "ReleaseSound " + std::to_string(static_cast<FMODSound*>(pInstance->m_Sound)->m_Sound);
    std::string ReleaseDSP = "ReleaseDSP " + std::to_string(pMixer->m_DSP);
    std::string ReleaseGroup = "ReleaseChannelGroup " + std::to_string(pMixer->m_Group);
    pMixer->m_Calls.clear();
    delete pAudioSystem;
    EXPECT_EQ(std::vector<std::string>({ Stop, Release, ReleaseDSP, ReleaseGroup, "Closed" }), Calls);
    EXPECT_TRUE(s_Deleted.m_Calls.empty());
}

// Registering nothing is reported and leaves the registry as it was.
TEST_F(FMODAudioSystemTest, RegisteringNothingIsReported)
{
    ReportCapture Reports;
    m_pAudioSystem->AddSoundInstance(nullptr);
    EXPECT_EQ(1u, Reports.Count("pSoundInstance"));
    EXPECT_EQ("FMODAudioSystem::AddSoundInstance in fmodaudiosystem.cpp at line 130", Reports.Site("pSoundInstance"));
    EXPECT_EQ(0u, m_pAudioSystem->m_SoundInstances.Size());
    m_pAudioSystem->Tick(0.1f, false);
    EXPECT_EQ(0u, Reports.Count("pInstance"));
}
