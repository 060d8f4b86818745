// fmodaudiosystem -- the audio system over the mixer: definitions, the sound cache, live
// instances, category fades and pausing, and the "Reverb" group.
//
// Settings read once, at construction, from the default configuration context:
//   "MaxChannels" (int, 32)            voices of the mixer
//   "NumPauseCategories" (int, 0)      how many "PauseCategory%d" names follow GamePaused
//   "NumReverbCategories" (int, 0)     how many "ReverbCategory%d" names play through the reverb
//   and the reverb setting of the default context (see SetReverb).
#pragma once

#include "array.h"
#include "iaudiosystem.h"
#include "interpolator.h"
#include "list.h"
#include "map.h"
#include "mixer.h"

class FMODAudioSystem : public IAudioSystem
{
public:
    // takes ownership of the mixer and opens it (the silent mixer if it cannot)
    explicit FMODAudioSystem(IMixer* pMixer);
    virtual ~FMODAudioSystem();

    virtual void Tick(float DeltaTime, bool GamePaused);
    virtual SoundManager* GetSoundManager();
    virtual ISound* CreateSound(const SSoundInit& SoundInit);
    virtual void AddSoundInstance(ISoundInstance* pSoundInstance);
    virtual bool HasSoundInstance(ISoundInstance* pSoundInstance);
    virtual int GetNumChannelsPlaying();
    virtual void FreeSoundInstances();
    virtual void SetListener(const SAudioListener& Listener);
    virtual const SAudioListener& GetListener() const;
    virtual ISoundInstance* Play(const SimpleString& DefinitionName, const Vector& Location);
    virtual void SetReverb(const SimpleString& Name);
    virtual float GetCategoryVolume(const HashedString& Category) const;
    virtual void DuckCategory(const HashedString& Category, float Volume, float Duration);
    virtual void AddInstanceDeleteCallback(const SInstanceDeleteCallback& Callback);
    virtual bool ProcessCommand(const SimpleString& CommandWord);
    virtual bool HasOutputFailed();
    virtual void SetMasterVolume(float Volume);
    virtual float GetMasterVolume() const;
    virtual void SetAllPaused(bool Paused);

    IMixer* m_FMODSystem;                                       // the mixer, owned
    MixerGroup m_ReverbChannelGroup;                            // the group named "Reverb"
    MixerDSP m_ReverbDSP;                                       // the reverb on that group
    SoundManager* m_SoundManager;                               // null until GetSoundManager
    SAudioListener m_Listener;
    // live instances, key and value the same; owned
    Map<ISoundInstance*, ISoundInstance*> m_SoundInstances;
    Map<HashedString, Interpolator<float> > m_CategoryVolumes;  // one per category ever ducked
    // categories whose instances follow GamePaused
    Array<HashedString> m_PauseCategories;
    // categories whose new instances play through the reverb
    Array<HashedString> m_ReverbCategories;
    List<SInstanceDeleteCallback> m_InstanceDeleteCallbacks;    // in registration order
    float m_MasterVolume = 1.0f;                                // scales every instance's gain

private:
    FMODAudioSystem(const FMODAudioSystem&);
    FMODAudioSystem& operator=(const FMODAudioSystem&);
};
