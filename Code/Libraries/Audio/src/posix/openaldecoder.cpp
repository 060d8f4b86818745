// openaldecoder -- sound files read through libsndfile, from a block of memory or a window of a file.
#include "openalmixer_local.h"
#include "platformfiles.h"
#include "silentmixer.h"

#include <cstring>

// ---- libsndfile input: a block of memory, or a window of an open file ----

struct SMemoryInput
{
    // Borrowed, not copied: the bytes must stay in place until the decoder reading them is closed.
    const unsigned char* m_pData;
    sf_count_t m_Size;
    // Stays within 0 to m_Size: MemorySeek refuses targets outside that range and MemoryRead clips
    // its count.
    sf_count_t m_Pos;
};

// Where a seek lands in an input of Size bytes read up to Pos; -1 outside it.
static sf_count_t SeekTarget(sf_count_t Offset, int Whence, sf_count_t Pos, sf_count_t Size)
{
    // Any other Whence counts from the start, as SEEK_SET does.
    sf_count_t Base = Whence == SEEK_CUR ? Pos : Whence == SEEK_END ? Size : 0;
    sf_count_t Target = Base + Offset;
    // Landing exactly on Size is allowed and means the end. With Size 100, SEEK_END and -10 give
    // 90; from there SEEK_CUR and 20 give 110, so -1.
    return Target < 0 || Target > Size ? -1 : Target;
}

static sf_count_t MemoryLength(void* pUser)
{
    return static_cast<SMemoryInput*>(pUser)->m_Size;
}

static sf_count_t MemorySeek(sf_count_t Offset, int Whence, void* pUser)
{
    SMemoryInput& Input = *static_cast<SMemoryInput*>(pUser);
    sf_count_t Pos = SeekTarget(Offset, Whence, Input.m_Pos, Input.m_Size);
    // A refused seek leaves the position as it was.
    if (Pos < 0)
        return -1;
    Input.m_Pos = Pos;
    return Pos;
}

static sf_count_t MemoryRead(void* pBuffer, sf_count_t Count, void* pUser)
{
    SMemoryInput& Input = *static_cast<SMemoryInput*>(pUser);
    sf_count_t Available = Input.m_Size - Input.m_Pos;
    // A read across the end is cut short. With 100 bytes and the position at 90, a request for 32
    // copies 10 and the next one returns 0.
    if (Count > Available)
        Count = Available;
    if (Count <= 0)
        return 0;
    memcpy(pBuffer, Input.m_pData + Input.m_Pos, size_t(Count));
    Input.m_Pos += Count;
    return Count;
}

static sf_count_t MemoryTell(void* pUser)
{
    return static_cast<SMemoryInput*>(pUser)->m_Pos;
}

static sf_count_t NoWrite(const void*, sf_count_t, void*)
{
    // Fills the write slot of the callback table; both decoders open with SFM_READ.
    return 0;
}

static sf_count_t WindowLength(void* pUser)
{
    // The window's length, not the file's, so that libsndfile takes the window for a whole file.
    return static_cast<SFileWindow*>(pUser)->m_Length;
}

static sf_count_t WindowSeek(sf_count_t Offset, int Whence, void* pUser)
{
    SFileWindow& Window = *static_cast<SFileWindow*>(pUser);
    sf_count_t Pos = SeekTarget(Offset, Whence, Window.m_Pos, Window.m_Length);
    if (Pos < 0)
        return -1;
    // Window positions count from m_Start. m_Pos changes only once fseek has succeeded, which
    // keeps it in step with the real file position.
    if (fseek(Window.m_File, long(Window.m_Start + Pos), SEEK_SET) != 0)
        return -1;
    Window.m_Pos = long(Pos);
    return Pos;
}

static sf_count_t WindowRead(void* pBuffer, sf_count_t Count, void* pUser)
{
    SFileWindow& Window = *static_cast<SFileWindow*>(pUser);
    // Without this limit a read would run on into whatever follows the window in the file.
    sf_count_t Available = Window.m_Length - Window.m_Pos;
    if (Count > Available)
        Count = Available;
    if (Count <= 0)
        return 0;
    size_t Read = fread(pBuffer, 1, size_t(Count), Window.m_File);
    // Advances by what fread delivered, which is less than Count when the file ends before the
    // window does.
    Window.m_Pos += long(Read);
    return sf_count_t(Read);
}

static sf_count_t WindowTell(void* pUser)
{
    return static_cast<SFileWindow*>(pUser)->m_Pos;
}

// ---- decoding ----

ALenum BufferFormat(int NumChannels)
{
    // Any count but 2 becomes mono, so CanPlay has to turn other counts away first.
    return NumChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Checks what the decoder found; prints why a sound cannot play and answers false.
static bool CanPlay(const SF_INFO& Info)
{
    // Later code relies on this: CountFrames divides by the channel count and sizes its scratch
    // block for two at most.
    if (Info.channels != 1 && Info.channels != 2)
    {
        char Count[16];
        snprintf(Count, sizeof(Count), "%d", Info.channels);
        PrintAudioMessage("Audio: a sound with %s channels cannot play (mono and stereo can)\n", Count);
        return false;
    }
    if (Info.samplerate <= 0)
    {
        PrintAudioMessage("Audio: a sound has no sample rate%s\n", "");
        return false;
    }
    return true;
}

// A decoder over a whole file image that can play; null (with a message) otherwise.
static SNDFILE* OpenMemoryDecoder(SMemoryInput& Input, SF_INFO& Info)
{
    SF_VIRTUAL_IO Io = { MemoryLength, MemorySeek, MemoryRead, NoWrite, MemoryTell };
    // libsndfile wants the format field zero when it opens a file for reading.
    memset(&Info, 0, sizeof(Info));
    SNDFILE* pDecoder = sf_open_virtual(&Io, SFM_READ, &Info, &Input);
    if (!pDecoder)
    {
        // A failed open leaves no handle, so the reason is asked for with null.
        PrintAudioMessage("Audio: cannot decode a sound: %s\n", sf_strerror(nullptr));
        return nullptr;
    }
    if (!CanPlay(Info))
    {
        sf_close(pDecoder);
        return nullptr;
    }
    return pDecoder;
}

// A sample of NumFrames frames fits one OpenAL buffer; says why not otherwise.
static bool CanHoldSample(long long NumFrames, int NumChannels)
{
    // Each sample takes 2 bytes, and the total must fit the signed 32-bit size alBufferData takes.
    // In stereo 536870911 frames make 2147483644 bytes and pass; one frame more does not.
    if (NumFrames == 0 || NumFrames * NumChannels * 2 > 0x7FFFFFFF)
    {
        PrintAudioMessage("Audio: a sound holds %s\n", NumFrames ? "too many samples" : "no samples");
        return false;
    }
    return true;
}

// The frames a decoder gives from where it stands to the end, read and dropped: what plays, whatever
// the header says.
static long long CountFrames(SNDFILE* pDecoder, int NumChannels)
{
    // Room for kStreamBufferFrames stereo frames; a mono sound reads twice as many frames into it
    // per call.
    short Scratch[kStreamBufferFrames * 2];
    long long NumFrames = 0;
    sf_count_t Read;
    while ((Read = sf_readf_short(pDecoder, Scratch, kStreamBufferFrames * 2 / NumChannels)) > 0)
        NumFrames += Read;
    return NumFrames;
}

// Returns a new OpenAL buffer that the caller owns, or 0. Sound is filled in only on success.
ALuint DecodeSample(const void* pData, unsigned int NumBytes, SALSound& Sound)
{
    SMemoryInput Input = { static_cast<const unsigned char*>(pData), sf_count_t(NumBytes), 0 };
    SF_INFO Info;
    SNDFILE* pDecoder = OpenMemoryDecoder(Input, Info);
    if (!pDecoder)
        return 0;

    // Decoded in blocks into a growing buffer: the frame count in a file's header may lie.
    long long Capacity = kStreamBufferFrames;
    long long NumFrames = 0;
    // Capacity and NumFrames count frames, so each use as a sample index or size is multiplied by
    // the channels.
    short* pSamples = new short[Capacity * Info.channels];
    for (;;)
    {
        // Growing before the read keeps the request above zero; a request for no frames would
        // return 0 and pass for the end of the sound.
        if (NumFrames == Capacity)
        {
            short* pGrown = new short[Capacity * 2 * Info.channels];
            memcpy(pGrown, pSamples, size_t(NumFrames * Info.channels) * sizeof(short));
            delete[] pSamples;
            pSamples = pGrown;
            Capacity *= 2;
        }
        sf_count_t Read = sf_readf_short(pDecoder, pSamples + NumFrames * Info.channels, Capacity - NumFrames);
        if (Read <= 0)
            break;
        NumFrames += Read;
    }
    sf_close(pDecoder);
    if (!CanHoldSample(NumFrames, Info.channels))
    {
        delete[] pSamples;
        return 0;
    }

    ALuint Buffer = 0;
    // Drops any earlier error, so that the check below speaks for these calls alone.
    alGetError();
    alGenBuffers(1, &Buffer);
    alBufferData(Buffer, BufferFormat(Info.channels), pSamples, ALsizei(NumFrames * Info.channels * 2), Info.samplerate);
    // alBufferData has copied the samples by now.
    delete[] pSamples;
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &Buffer);
        PrintAudioMessage("Audio: OpenAL refused a sound%s\n", "");
        return 0;
    }
    Sound.m_NumChannels = Info.channels;
    Sound.m_SampleRate = Info.samplerate;
    Sound.m_NumFrames = NumFrames;
    return Buffer;
}

// The decoder keeps the address of Sound.m_Window, so Sound must not move while it is open. The
// caller sets up the window with the file standing at its start, and closes the decoder.
SNDFILE* OpenWindowDecoder(SALSound& Sound)
{
    SF_VIRTUAL_IO Io = { WindowLength, WindowSeek, WindowRead, NoWrite, WindowTell };
    SF_INFO Info;
    memset(&Info, 0, sizeof(Info));
    SNDFILE* pDecoder = sf_open_virtual(&Io, SFM_READ, &Info, &Sound.m_Window);
    if (!pDecoder)
    {
        PrintAudioMessage("Audio: cannot decode a stream: %s\n", sf_strerror(nullptr));
        return nullptr;
    }
    if (!CanPlay(Info))
    {
        sf_close(pDecoder);
        return nullptr;
    }
    Sound.m_NumChannels = Info.channels;
    Sound.m_SampleRate = Info.samplerate;
    // This is the header's count, not a decoded one; MeasureStreamSound counts for itself.
    Sound.m_NumFrames = Info.frames;
    return pDecoder;
}

// Returns the frames written, fewer than kStreamBufferFrames only when the sound ends or cannot be
// rewound. pSamples needs room for kStreamBufferFrames times the channels.
int ReadStreamFrames(SALSound& Sound, short* pSamples)
{
    int Frames = 0;
    bool Rewound = false;
    while (Frames < kStreamBufferFrames)
    {
        sf_count_t Read = sf_readf_short(Sound.m_Decoder, pSamples + Frames * Sound.m_NumChannels,
                                         kStreamBufferFrames - Frames);
        if (Read > 0)
        {
            Frames += int(Read);
            // Lets a short loop wrap repeatedly within one call: a sound a tenth of the block long
            // is read ten times with nine rewinds.
            Rewound = false;
            continue;
        }
        // A second empty read straight after rewinding means the stream holds nothing at all.
        if (!Sound.m_Looping || Rewound || sf_seek(Sound.m_Decoder, 0, SEEK_SET) < 0)
            break;
        Rewound = true;
    }
    return Frames;
}

// ---- measuring, for the silent mixer ----

bool MeasureSampleSound(const void* pData, unsigned int NumBytes, SSoundMeasure& Measure)
{
    if (!pData || NumBytes == 0)
        return false;
    SMemoryInput Input = { static_cast<const unsigned char*>(pData), sf_count_t(NumBytes), 0 };
    SF_INFO Info;
    SNDFILE* pDecoder = OpenMemoryDecoder(Input, Info);
    if (!pDecoder)
        return false;
    long long NumFrames = CountFrames(pDecoder, Info.channels);
    sf_close(pDecoder);
    // The same limit as DecodeSample, so a sound it refuses for its length is refused here too,
    // with Measure untouched.
    if (!CanHoldSample(NumFrames, Info.channels))
        return false;
    Measure.m_NumFrames = NumFrames;
    Measure.m_SampleRate = Info.samplerate;
    return true;
}

bool MeasureStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, SSoundMeasure& Measure)
{
    if (!pPath || Length == 0)
        return false;
    SALSound Sound = SALSound();
    char Reason[128];
    Sound.m_Window.m_File = PlatformOpenRegularFile(pPath, Reason, sizeof(Reason));
    if (!Sound.m_Window.m_File)
    {
        PrintAudioMessage("Audio: cannot open the stream %s\n", pPath);
        return false;
    }
    Sound.m_Window.m_Start = long(FileOffset);
    Sound.m_Window.m_Length = long(Length);
    SNDFILE* pDecoder = nullptr;
    // WindowRead reads from wherever the file stands, so it must be at the window's start before
    // the decoder opens.
    if (fseek(Sound.m_Window.m_File, Sound.m_Window.m_Start, SEEK_SET) == 0)
        pDecoder = OpenWindowDecoder(Sound);
    if (pDecoder)
    {
        // Unlike a sample, a stream that decodes to no frames still counts as measured, with
        // length 0.
        Measure.m_NumFrames = CountFrames(pDecoder, Sound.m_NumChannels);
        Measure.m_SampleRate = Sound.m_SampleRate;
        sf_close(pDecoder);
    }
    // Closed after the decoder, which reads through this file, and on the failing paths too.
    fclose(Sound.m_Window.m_File);
    return pDecoder != nullptr;
}
