// fmodsound -- a sound file loaded into the mixer, or prepared for streaming from its file.
#include "fmodsound.h"

#include "engineassert.h"
#include "fmodaudiosystem.h"
#include "fmodsoundinstance.h"
#include "mixer.h"
#include "packstream.h"

FMODSound::FMODSound(FMODAudioSystem* pAudioSystem, IMixer* pFMODSystem, const SSoundInit& SoundInit)
    : m_FMODAudioSystem(pAudioSystem)
    , m_Sound(0)
    , m_FMODSystem(pFMODSystem)
    , m_IsStream(SoundInit.m_IsStream)
    , m_Is3D(SoundInit.m_Is3D)
    , m_FalloffDistance(SoundInit.m_FalloffDistance)
    , m_Category(SoundInit.m_Category)
{
    ASSERT(m_FMODAudioSystem);
    ASSERT(SoundInit.m_Filename);
    ASSERT(m_FMODSystem);
    // With no filename or no mixer the object still exists with m_Sound at 0, so its getters keep
    // working.
    if (!SoundInit.m_Filename || !m_FMODSystem)
        return;

    PackStream Stream(SoundInit.m_Filename);
    if (!m_IsStream)
    {
        // The mixer decodes a copy; the file's bytes are needed only for this call.
        int Size = Stream.Size();
        // An empty or unreadable size skips the load and leaves m_Sound at 0.
        if (Size > 0)
        {
            unsigned char* pBuffer = new unsigned char[Size];
            // The sound is created only from a complete read, and the buffer is freed whether or
            // not that read succeeds.
            if (Stream.Read(Size, pBuffer))
                m_Sound = m_FMODSystem->CreateSampleSound(pBuffer, unsigned(Size), SoundInit.m_IsLooping);
            delete[] pBuffer;
        }
    }
    else if (Stream.m_InPackage && Stream.m_PackageFileEntry)
    {
        // Read in place from the package file, so a streamed entry must be stored uncompressed.
        const SPackageFileEntry& Entry = *Stream.m_PackageFileEntry;
        // The entry's offset counts from the start of the package's data, so both are added: data
        // at 4096 and an entry at 100 start the stream at byte 4196.
        m_Sound = m_FMODSystem->CreateStreamSound(PackStream::s_PackageFilename,
                                                  PackStream::s_PackageDataOffset + Entry.m_Offset,
                                                  Entry.m_CompressedSize, SoundInit.m_IsLooping);
    }
    else
    {
        // A plain file is streamed whole, from offset 0 to its full size.
        int Size = Stream.Size();
        if (Size > 0)
            m_Sound = m_FMODSystem->CreateStreamSound(Stream.m_PlainPath.CStr(), 0, unsigned(Size),
                                                      SoundInit.m_IsLooping);
    }
}

FMODSound::~FMODSound()
{
    if (m_FMODSystem)
        m_FMODSystem->ReleaseSound(m_Sound);
    m_Sound = 0;
    m_FMODSystem = nullptr;
}

ISoundInstance* FMODSound::CreateSoundInstance(bool Paused)
{
    // Only a registered instance has an owner to delete it.
    if (!m_FMODAudioSystem)
        return nullptr;
    // The channel is set before the instance is registered. An instance whose sound could not
    // start is registered too, so the system can find it finished and delete it. The caller must
    // not delete the result. A streamed sound supports one instance only, because that instance's
    // destructor deletes this sound.
    FMODSoundInstance* pInstance = new FMODSoundInstance(m_FMODSystem, this);
    if (m_FMODSystem)
        pInstance->m_Channel = m_FMODSystem->PlaySound(m_Sound, Paused);
    m_FMODAudioSystem->AddSoundInstance(pInstance);
    return pInstance;
}

bool FMODSound::IsStream() const
{
    return m_IsStream;
}

bool FMODSound::Is3D() const
{
    return m_Is3D;
}

float FMODSound::GetLength()
{
    // The mixer counts in milliseconds, so 2500 becomes 2.5 seconds; without a mixer the length is
    // 0.
    unsigned int Milliseconds = m_FMODSystem ? m_FMODSystem->GetSoundLength(m_Sound) : 0;
    return float(Milliseconds) / 1000.0f;
}

float FMODSound::GetFalloffDistance() const
{
    return m_FalloffDistance;
}

const HashedString& FMODSound::GetCategory() const
{
    return m_Category;
}

// The master volume rides on the category's gain: at 1 it changes no bit of it.
float FMODSound::GetCategoryVolume() const
{
    if (!m_FMODAudioSystem)
        return 1.0f;
    return m_FMODAudioSystem->GetCategoryVolume(m_Category) * m_FMODAudioSystem->GetMasterVolume();
}

const SAudioListener& FMODSound::GetListener() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const SAudioListener kNoListener;
    return m_FMODAudioSystem ? m_FMODAudioSystem->GetListener() : kNoListener;
}
