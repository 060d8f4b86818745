// fmodsoundinstance -- one playing of a sound on a mixer channel, with its own 3D pan and gain.
#include "fmodsoundinstance.h"

#include "configmanager.h"
#include "engineassert.h"
#include "iaudiosystem.h"
#include "isound.h"

#include <cmath>

static const HashedString kDefaultContext;

// Clamps into [0, 1]. An undefined ratio (NaN, such as 0/0 for a source exactly at both pan
// biases) gives 0: centred and unattenuated by direction.
static float Saturate(float Value)
{
    // NaN fails every comparison, so the negated test catches it together with zero and negatives;
    // a plain Value <= 0 would let it through.
    if (!(Value > 0.0f))
        return 0.0f;
    return Value > 1.0f ? 1.0f : Value;
}

// The mixer takes only finite values.
static float FiniteOr(float Value, float Fallback)
{
    return std::isfinite(Value) ? Value : Fallback;
}

// Starts nothing: FMODSound::CreateSoundInstance fills in m_Channel afterwards. The attenuation of
// 1 stays for a sound that is not 3D, since only Tick3D changes it.
FMODSoundInstance::FMODSoundInstance(IMixer* pFMODSystem, ISound* pSound)
    : m_Channel(0)
    , m_Sound(pSound)
    , m_Location(0.0f, 0.0f, 0.0f)
    , m_Attenuation(1.0f)
    , m_FMODSystem(pFMODSystem)
{
}

FMODSoundInstance::~FMODSoundInstance()
{
    if (m_FMODSystem)
    {
        bool Paused = m_FMODSystem->GetChannelPaused(m_Channel);
        bool Playing = m_FMODSystem->IsChannelPlaying(m_Channel);
        if (Paused || Playing)
            m_FMODSystem->StopChannel(m_Channel);
    }
    // Deleted only after the channel is stopped, because the sound's destructor releases the mixer
    // sound that channel was playing.
    if (m_Sound && m_Sound->IsStream())
        delete m_Sound;
    m_Sound = nullptr;
    m_Channel = 0;
}

void FMODSoundInstance::Stop()
{
    if (m_FMODSystem)
        m_FMODSystem->StopChannel(m_Channel);
}

void FMODSoundInstance::SetPaused(bool Paused)
{
    if (m_FMODSystem)
        m_FMODSystem->SetChannelPaused(m_Channel, Paused);
}

void FMODSoundInstance::SetVolume(float Volume)
{
    if (m_FMODSystem)
        m_FMODSystem->SetChannelVolume(m_Channel, Volume);
}

void FMODSoundInstance::SetPan(float Pan)
{
    if (m_FMODSystem)
        m_FMODSystem->SetChannelPan(m_Channel, Pan);
}

void FMODSoundInstance::SetLocation(const Vector& Location)
{
    // Only stored here; pan and gain follow at the next Tick3D.
    m_Location = Location;
}

bool FMODSoundInstance::IsFinished()
{
    if (!m_FMODSystem)
        return true;
    bool Paused = m_FMODSystem->GetChannelPaused(m_Channel);
    bool Playing = m_FMODSystem->IsChannelPlaying(m_Channel);
    // A paused instance counts as unfinished, so it is kept and can be resumed.
    return !Paused && !Playing;
}

void FMODSoundInstance::Tick()
{
    // Runs before the volume is set, because it updates the m_Attenuation used there.
    if (m_Sound->Is3D())
        Tick3D();
    // Replaces any volume set from outside since the last Tick. A category at 0.5 and an
    // attenuation of 0.5 give 0.25.
    SetVolume(FiniteOr(GetCategoryVolume() * m_Attenuation, 0.0f));
}

void FMODSoundInstance::Tick3D()
{
    const SAudioListener& Listener = GetListener();
    Vector Relative = m_Location - Listener.m_Location;
    float Distance = Relative.Length();
    Vector Direction = Relative.GetNormalized();
    // The falloff distance is where the gain has halved: with 10, a source at distance 10 gets 0.5
    // and one at 30 gets 0.25.
    float FalloffDistance = m_Sound->GetFalloffDistance();
    ASSERT(FalloffDistance > 0.0f);
    // Without a positive falloff distance there is no scale to attenuate by: full gain.
    m_Attenuation = FalloffDistance > 0.0f ? FalloffDistance / (Distance + FalloffDistance) : 1.0f;

    static const HashedString kPanBiasNear("PanBiasNear");
    static const HashedString kPanBiasFar("PanBiasFar");
    static const HashedString kRearAttenuation("RearAttenuation");
    ConfigManager* pConfig = ConfigManager::GetInstance();
    float PanBiasNear = pConfig->GetFloat(kPanBiasNear, 0.0f, kDefaultContext);
    float PanBiasFar = pConfig->GetFloat(kPanBiasFar, 0.0f, kDefaultContext);
    float RearAttenuation = pConfig->GetFloat(kRearAttenuation, 0.0f, kDefaultContext);

    // With near 2 and far 10, a source at distance 6 gets (6 - 2) / (10 - 2) = 0.5. With both
    // biases at their default of 0, any positive distance divides to infinity and clamps to full
    // strength.
    float PanStrength = Saturate((Distance - PanBiasNear) / (PanBiasFar - PanBiasNear));
    // The dot product is 1 for a source straight to the right and -1 straight to the left, so weak
    // pan strength pulls near sources towards the centre.
    SetPan(FiniteOr(Listener.m_Right.Dot(Direction) * PanStrength, 0.0f));

    // Negating the dot product makes it positive only behind the listener; sources in front clamp
    // to 0 and lose nothing.
    float Rear = Saturate(-Listener.m_Forward.Dot(Direction) * PanStrength);
    // Scales the distance gain set above: 0.5 with a RearAttenuation of 0.4 and Rear at 1 becomes
    // 0.5 * 0.6 = 0.3.
    m_Attenuation = FiniteOr(m_Attenuation * (1.0f - RearAttenuation * Rear), 0.0f);
}

ISound* FMODSoundInstance::GetSound() const
{
    return m_Sound;
}

float FMODSoundInstance::GetTime()
{
    // Position in the sound, converted from milliseconds; 0 without a mixer.
    unsigned int Milliseconds = m_FMODSystem ? m_FMODSystem->GetChannelPosition(m_Channel) : 0;
    return float(Milliseconds) / 1000.0f;
}

const HashedString& FMODSoundInstance::GetCategory() const
{
    return m_Sound->GetCategory();
}

float FMODSoundInstance::GetCategoryVolume() const
{
    // Asked of the sound each time, so a running category fade reaches instances already playing.
    return m_Sound->GetCategoryVolume();
}

const SAudioListener& FMODSoundInstance::GetListener() const
{
    return m_Sound->GetListener();
}
