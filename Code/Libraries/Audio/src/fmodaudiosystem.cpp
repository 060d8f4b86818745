// fmodaudiosystem -- the audio system over the mixer: definitions, the sound cache, live
// instances, category fades and pausing, and the "Reverb" group.
#include "fmodaudiosystem.h"
#include "mixerfactory.h"

#include "commandconsole.h"
#include "configmanager.h"
#include "engineassert.h"
#include "fmodsound.h"
#include "fmodsoundinstance.h"
#include "isoundinstance.h"
#include "randomgenerator.h"
#include "soundmanager.h"

#include <cstdlib>
#include <cstring>

static const HashedString kDefaultContext;

// Defaults of the reverb setting's keys, in the order of the reverb's parameters.
static const float kReverbDefaults[ERP_Count] = {
    0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f, -10000.0f, 0.02f, 0.0f, 0.04f, 100.0f, 100.0f, 5000.0f,
};

// Reads "<Prefix>0" to "<Prefix><Count - 1>" as hashed category names; an absent name is the
// empty category.
static void ReadCategories(const HashedString& CountKey, const SimpleString& NamePattern, Array<HashedString>& Categories)
{
    ConfigManager* pConfig = ConfigManager::GetInstance();
    int Count = pConfig->GetInt(CountKey, 0, kDefaultContext);
    for (int i = 0; i < Count; ++i)
        Categories.PushBack(HashedString(pConfig->GetArrayString(NamePattern, i, kDefaultContext)));
}

// Opens the mixer with the configured voices (or the silent one), makes the "Reverb" group with
// its reverb, loads the default reverb setting, then reads the category lists.
FMODAudioSystem::FMODAudioSystem(IMixer* pMixer)
    : m_FMODSystem(pMixer)
    , m_ReverbChannelGroup(0)
    , m_ReverbDSP(0)
    , m_SoundManager(nullptr)
    , m_Listener()
{
    static const HashedString kMaxChannels("MaxChannels");
    static const HashedString kNumPauseCategories("NumPauseCategories");
    static const HashedString kNumReverbCategories("NumReverbCategories");
    static const SimpleString kPauseCategory("PauseCategory%d");
    static const SimpleString kReverbCategory("ReverbCategory%d");

    m_FMODSystem = OpenMixer(m_FMODSystem, ConfigManager::GetInstance()->GetInt(kMaxChannels, 32, kDefaultContext));
    m_ReverbChannelGroup = m_FMODSystem->CreateChannelGroup("Reverb");
    m_ReverbDSP = m_FMODSystem->CreateReverbDSP();
    m_FMODSystem->AddGroupDSP(m_ReverbChannelGroup, m_ReverbDSP);
    SetReverb("");
    ReadCategories(kNumPauseCategories, kPauseCategory, m_PauseCategories);
    ReadCategories(kNumReverbCategories, kReverbCategory, m_ReverbCategories);
}

// Undoes the construction in reverse: callbacks and category state go without any callback
// running, then the instances (each stops its channel), the cached sounds, the reverb, the group
// and the mixer.
FMODAudioSystem::~FMODAudioSystem()
{
    m_InstanceDeleteCallbacks.Clear();
    m_CategoryVolumes.Clear();
    m_PauseCategories.Clear();
    m_ReverbCategories.Clear();
    FreeSoundInstances();
    delete m_SoundManager;
    m_SoundManager = nullptr;
    m_FMODSystem->ReleaseDSP(m_ReverbDSP);
    m_FMODSystem->ReleaseChannelGroup(m_ReverbChannelGroup);
    delete m_FMODSystem;
    m_FMODSystem = nullptr;
}

// The mixer first, then the fades, then every instance in ascending pointer order: a finished one
// is shown to the delete callbacks and deleted, a live one updated and paused along with the game.
void FMODAudioSystem::Tick(float DeltaTime, bool GamePaused)
{
    m_FMODSystem->Update(DeltaTime);

    // Fades first, so that a change of category volume reaches every instance in this Tick.
    for (Map<HashedString, Interpolator<float> >::Iterator Iter = m_CategoryVolumes.Begin(); Iter != m_CategoryVolumes.End(); ++Iter)
        Iter.GetValue().Tick(DeltaTime);

    Map<ISoundInstance*, ISoundInstance*>::Iterator Iter = m_SoundInstances.Begin();
    while (Iter != m_SoundInstances.End())
    {
        ISoundInstance* pInstance = Iter.GetValue();
        ASSERT(pInstance);
        if (!pInstance)
        {
            m_SoundInstances.Remove(Iter);
            continue;
        }
        if (pInstance->IsFinished())
        {
            for (List<SInstanceDeleteCallback>::Iterator Callback = m_InstanceDeleteCallbacks.Begin(); Callback != m_InstanceDeleteCallbacks.End(); ++Callback)
                Callback->m_Callback(Callback->m_UserData, pInstance);
            delete pInstance;
            m_SoundInstances.Remove(Iter);
            continue;
        }
        pInstance->Tick();
        for (unsigned i = 0; i < m_PauseCategories.Size(); ++i)
            if (m_PauseCategories[i] == pInstance->GetCategory())
                pInstance->SetPaused(GamePaused);
        ++Iter;
    }
}

// Made on first use.
SoundManager* FMODAudioSystem::GetSoundManager()
{
    if (!m_SoundManager)
        m_SoundManager = new SoundManager(this);
    return m_SoundManager;
}

// Ownership passes to the caller: the cache, or the instance of a streamed sound.
ISound* FMODAudioSystem::CreateSound(const SSoundInit& SoundInit)
{
    return new FMODSound(this, m_FMODSystem, SoundInit);
}

// An instance registered twice keeps one entry.
void FMODAudioSystem::AddSoundInstance(ISoundInstance* pSoundInstance)
{
    ASSERT(pSoundInstance);
    if (!pSoundInstance)
        return;
    m_SoundInstances.Insert(pSoundInstance, pSoundInstance);
}

// True until the instance has been deleted.
bool FMODAudioSystem::HasSoundInstance(ISoundInstance* pSoundInstance)
{
    return m_SoundInstances.Find(pSoundInstance) != m_SoundInstances.End();
}

int FMODAudioSystem::GetNumChannelsPlaying()
{
    return m_FMODSystem->GetChannelsPlaying();
}

// No delete callback runs: only a finished instance is shown to them.
void FMODAudioSystem::FreeSoundInstances()
{
    for (Map<ISoundInstance*, ISoundInstance*>::Iterator Iter = m_SoundInstances.Begin(); Iter != m_SoundInstances.End(); ++Iter)
        delete Iter.GetValue();
    m_SoundInstances.Clear();
}

void FMODAudioSystem::SetListener(const SAudioListener& Listener)
{
    m_Listener = Listener;
}

const SAudioListener& FMODAudioSystem::GetListener() const
{
    return m_Listener;
}

// Starts one instance of a definition: the file named by "Source" or one of the weighted
// alternatives; its sound from the cache (a stream gets its own); the instance started paused,
// placed, routed into the reverb by its category, updated once so that its first samples have
// the right pan and volume, then released.
ISoundInstance* FMODAudioSystem::Play(const SimpleString& DefinitionName, const Vector& Location)
{
    static const HashedString kSource("Source");
    static const HashedString kStream("Stream");
    static const HashedString kLooping("Looping");
    static const HashedString k3DSound("3DSound");
    static const HashedString kFalloffDistance("FalloffDistance");
    static const HashedString kCategory("Category");

    ASSERT(DefinitionName != "");

    // The definition is the configuration context of that name. An absent key, or one holding
    // another type, reads as its default.
    ConfigManager* pConfig = ConfigManager::GetInstance();
    HashedString Definition(DefinitionName);
    SSoundInit SoundInit;
    SoundInit.m_Filename = pConfig->GetString(kSource, nullptr, Definition);
    SoundInit.m_IsStream = pConfig->GetBool(kStream, false, Definition);
    SoundInit.m_IsLooping = pConfig->GetBool(kLooping, false, Definition);
    SoundInit.m_Is3D = pConfig->GetBool(k3DSound, false, Definition);
    SoundInit.m_FalloffDistance = pConfig->GetFloat(kFalloffDistance, 0.0f, Definition);
    SoundInit.m_Category = HashedString(pConfig->GetString(kCategory, nullptr, Definition));

    if (!SoundInit.m_Filename)
    {
        static const HashedString kNumSources("NumSources");
        static const SimpleString kWeightPattern("Weight%d");
        static const SimpleString kSourcePattern("Source%d");

        // No single file: one draw per play, taken before "NumSources" is read, picks the first
        // alternative whose running weight reaches it. Weights that fall short of the draw leave
        // no file.
        float Choice = RandomFloat(0.0f, 1.0f);
        int NumSources = pConfig->GetInt(kNumSources, 0, Definition);
        ASSERTDESC(NumSources, "No \"Source\" or \"NumSources\" specified for audio definition.");
        float WeightSum = 0.0f;
        for (int i = 0; i < NumSources; ++i)
        {
            WeightSum += pConfig->GetArrayFloat(kWeightPattern, i, 0.0f, Definition);
            if (WeightSum < Choice)
                continue;
            SoundInit.m_Filename = pConfig->GetArrayString(kSourcePattern, i, Definition);
            break;
        }
    }
    ASSERT(SoundInit.m_Filename);
    if (!SoundInit.m_Filename)
        return nullptr;

    // A streamed sound belongs to its one instance; others are shared through the cache.
    ISound* pSound = SoundInit.m_IsStream ? CreateSound(SoundInit) : GetSoundManager()->GetSound(SoundInit);
    if (!pSound)
        return nullptr;
    ISoundInstance* pInstance = pSound->CreateSoundInstance(true);
    if (!pInstance)
    {
        if (SoundInit.m_IsStream)
            delete pSound;
        return nullptr;
    }
    pInstance->SetLocation(Location);
    for (unsigned i = 0; i < m_ReverbCategories.Size(); ++i)
    {
        if (m_ReverbCategories[i] == pInstance->GetCategory())
        {
            m_FMODSystem->SetChannelGroup(static_cast<FMODSoundInstance*>(pInstance)->m_Channel, m_ReverbChannelGroup);
            break;
        }
    }
    pInstance->Tick();
    pInstance->SetPaused(false);
    return pInstance;
}

void FMODAudioSystem::SetReverb(const SimpleString& Name)
{
    static const HashedString kReverbKeys[ERP_Count] = {
        "DryLevel", "Room", "RoomHF", "RoomRolloff", "DecayTime", "DecayHFRatio", "ReflectionsLevel",
        "ReflectionsDelay", "ReverbLevel", "ReverbDelay", "Diffusion", "Density", "HFReference",
    };

    ConfigManager* pConfig = ConfigManager::GetInstance();
    HashedString Setting(Name);
    for (int i = 0; i < ERP_Count; ++i)
        m_FMODSystem->SetDSPParameter(m_ReverbDSP, i, pConfig->GetFloat(kReverbKeys[i], kReverbDefaults[i], Setting));
}

float FMODAudioSystem::GetCategoryVolume(const HashedString& Category) const
{
    Map<HashedString, Interpolator<float> >::Iterator Iter = m_CategoryVolumes.Find(Category);
    return Iter != m_CategoryVolumes.End() ? Iter.GetValue().m_CurrentValue : 1.0f;
}

void FMODAudioSystem::DuckCategory(const HashedString& Category, float Volume, float Duration)
{
    float Start = GetCategoryVolume(Category);
    m_CategoryVolumes[Category].Reset(EIT_Linear, Start, Volume, Duration);
}

void FMODAudioSystem::AddInstanceDeleteCallback(const SInstanceDeleteCallback& Callback)
{
    m_InstanceDeleteCallbacks.PushBack(Callback);
}

// Numbers read like atof: the word's leading numeric part, 0 when it has none.
static float WordToFloat(const SimpleString& Word)
{
    return float(atof(Word.CStr() ? Word.CStr() : ""));
}

static bool IsWord(const SimpleString& Word, const char* pText)
{
    return Word.CStr() && strcmp(Word.CStr(), pText) == 0;
}

bool FMODAudioSystem::ProcessCommand(const SimpleString& CommandWord)
{
    CommandConsole* pConsole = CommandConsole::GetInstance();
    if (IsWord(CommandWord, "duckcategory"))
    {
        SimpleString Category = pConsole->PopWord();
        float Volume = WordToFloat(pConsole->PopWord());
        float Duration = WordToFloat(pConsole->PopWord());
        DuckCategory(HashedString(Category), Volume, Duration);
        return true;
    }
    if (IsWord(CommandWord, "playsound"))
    {
        SimpleString Name = pConsole->PopWord();
        float X = WordToFloat(pConsole->PopWord());
        float Y = WordToFloat(pConsole->PopWord());
        float Z = WordToFloat(pConsole->PopWord());
        Play(Name, Vector(X, Y, Z));
        return true;
    }
    if (IsWord(CommandWord, "setreverb"))
    {
        SetReverb(pConsole->PopWord());
        return true;
    }
    return false;
}

IAudioSystem* CreateAudioSystem(const SAudioOutput& Output)
{
    return new FMODAudioSystem(CreatePlatformMixer(Output));
}

bool FMODAudioSystem::HasOutputFailed()
{
    return m_FMODSystem->HasOutputFailed();
}

// A change reaches the live instances at once, so the mix of the next Tick already has it.
void FMODAudioSystem::SetMasterVolume(float Volume)
{
    m_MasterVolume = Volume > 0.0f ? (Volume < 1.0f ? Volume : 1.0f) : 0.0f;
    for (Map<ISoundInstance*, ISoundInstance*>::Iterator Iter = m_SoundInstances.Begin();
         Iter != m_SoundInstances.End(); ++Iter)
        if (!Iter.GetValue()->IsFinished())
            Iter.GetValue()->Tick();
}

float FMODAudioSystem::GetMasterVolume() const
{
    return m_MasterVolume;
}

// A held instance is not finished, so it stays through any number of Ticks until it goes on.
// Instances started while the others are held play at once.
void FMODAudioSystem::SetAllPaused(bool Paused)
{
    for (Map<ISoundInstance*, ISoundInstance*>::Iterator Iter = m_SoundInstances.Begin();
         Iter != m_SoundInstances.End(); ++Iter)
        Iter.GetValue()->SetPaused(Paused);
}
