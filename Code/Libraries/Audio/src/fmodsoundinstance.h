// fmodsoundinstance -- one playing of a sound on one mixer channel, with its own 3D pan and
// distance attenuation.
//
// Settings read on every 3D update, from the default configuration context (each 0 when absent):
//   "PanBiasNear", "PanBiasFar"   the pan strength is 0 up to the near distance and rises
//                                 linearly to full at the far one
//   "RearAttenuation"             gain taken off a source straight behind at full pan strength
#pragma once

#include "isoundinstance.h"
#include "mixer.h"

class FMODSoundInstance : public ISoundInstance
{
public:
    FMODSoundInstance(IMixer* pFMODSystem, ISound* pSound);
    virtual ~FMODSoundInstance();   // stops the channel; deletes a streamed sound

    virtual void Stop();
    virtual void SetPaused(bool Paused);
    virtual void SetVolume(float Volume);
    virtual void SetPan(float Pan);
    virtual void SetLocation(const Vector& Location);
    virtual bool IsFinished();
    virtual ISound* GetSound() const;
    virtual float GetTime();
    virtual const HashedString& GetCategory() const;
    virtual float GetCategoryVolume() const;
    virtual const SAudioListener& GetListener() const;
    virtual void Tick();
    virtual void Tick3D();

    MixerChannel m_Channel;   // 0 when the sound could not start
    ISound* m_Sound;          // not owned, except a streamed sound
    Vector m_Location;        // world position, fixed once the instance plays
    float m_Attenuation;      // gain from distance and direction; 1 for a flat sound
    IMixer* m_FMODSystem;     // the mixer that owns m_Channel

private:
    FMODSoundInstance(const FMODSoundInstance&);
    FMODSoundInstance& operator=(const FMODSoundInstance&);
};
