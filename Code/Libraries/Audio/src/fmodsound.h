// fmodsound -- a sound file loaded into the mixer, or prepared for streaming from its file.
//
// The file is opened through PackStream, so it may come from an open package. A loaded sound
// hands the file's bytes to the mixer once and keeps nothing of them; a streamed sound names the
// file where it was found (or the package file, at the entry's offset) for the mixer to read while
// playing. A file that cannot be read or decoded leaves a silent sound whose instances end at once.
#pragma once

#include "isound.h"
#include "mixer.h"

class FMODAudioSystem;

class FMODSound : public ISound
{
public:
    FMODSound(FMODAudioSystem* pAudioSystem, IMixer* pFMODSystem, const SSoundInit& SoundInit);
    virtual ~FMODSound();   // releases the mixer's sound

    virtual ISoundInstance* CreateSoundInstance(bool Paused);
    virtual bool IsStream() const;
    virtual bool Is3D() const;
    virtual float GetLength();
    virtual float GetFalloffDistance() const;
    virtual const HashedString& GetCategory() const;
    virtual float GetCategoryVolume() const;
    virtual const SAudioListener& GetListener() const;

    FMODAudioSystem* m_FMODAudioSystem;   // the owning audio system
    MixerSound m_Sound;                   // 0 when the file could not be loaded
    IMixer* m_FMODSystem;                 // the audio system's mixer
    bool m_IsStream;
    bool m_Is3D;
    float m_FalloffDistance;
    HashedString m_Category;

private:
    FMODSound(const FMODSound&);
    FMODSound& operator=(const FMODSound&);
};
