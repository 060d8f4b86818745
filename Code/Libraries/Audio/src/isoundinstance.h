// isoundinstance -- one playing copy of a sound, owned and deleted by the audio system.
#pragma once

#include "hashedstring.h"
#include "matrix.h"

class ISound;
struct SAudioListener;

class ISoundInstance
{
public:
    virtual ~ISoundInstance() {}

    virtual void Stop() = 0;
    virtual void SetPaused(bool Paused) = 0;
    virtual void SetVolume(float Volume) = 0;                        // gain, 0 to 1
    virtual void SetPan(float Pan) = 0;                              // -1 left to +1 right
    virtual void SetLocation(const Vector& Location) = 0;           // world position of a 3D sound
    virtual bool IsFinished() = 0;                                   // neither paused nor playing
    virtual ISound* GetSound() const = 0;
    virtual float GetTime() = 0;                                     // play position in seconds
    virtual const HashedString& GetCategory() const = 0;
    virtual float GetCategoryVolume() const = 0;
    virtual const SAudioListener& GetListener() const = 0;
    // 3D pan and attenuation, then the volume
    virtual void Tick() = 0;
    // pan and attenuation from the listener
    virtual void Tick3D() = 0;
};
