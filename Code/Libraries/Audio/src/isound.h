// isound -- one sound file made ready to play, with the properties of the definition that made it.
#pragma once

#include "hashedstring.h"

class ISoundInstance;
struct SAudioListener;

// What a sound is made from; filled from a sound definition.
struct SSoundInit
{
    // the chosen file (the configuration's own text), null when none was found
    const char* m_Filename = nullptr;
    bool m_IsStream = false;            // read while playing instead of loaded whole
    bool m_IsLooping = false;
    bool m_Is3D = false;                // panned and attenuated from the listener each frame
    float m_FalloffDistance = 0.0f;     // distance of half gain for a 3D sound
    HashedString m_Category;            // 0 when the definition names none
};

class ISound
{
public:
    virtual ~ISound() {}

    // starts a registered instance on a free voice
    virtual ISoundInstance* CreateSoundInstance(bool Paused) = 0;
    virtual bool IsStream() const = 0;
    virtual bool Is3D() const = 0;
    virtual float GetLength() = 0;                                  // seconds
    virtual float GetFalloffDistance() const = 0;
    virtual const HashedString& GetCategory() const = 0;
    // the audio system's current gain for the category, times its master volume
    virtual float GetCategoryVolume() const = 0;
    virtual const SAudioListener& GetListener() const = 0;          // the audio system's listener
};
