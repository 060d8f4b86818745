// wavereader -- where a WAV file image keeps its format and its samples.
#include "wavereader.h"

#include "platformfiles.h"

#include <cstdio>
#include <cstring>

// Locates the format and the sample bytes of a WAV image by walking its chunks, without copying or
// decoding a sample. ReadWaveLayout checks the file header, hands the format chunk to ReadFormat,
// notes where the data lies and cuts it to whole frames; a step that fails returns through Fail,
// which carries the reason out. ReadFileWindow stands apart: it loads a byte range of a file into
// a new array, which can then serve as an image.
static const unsigned int kFormatPCM = 1;
static const unsigned int kFormatFloat = 3;
static const unsigned int kFormatExtensible = 0xFFFE;

// Works from the last byte down, so 44 AC 00 00 gives 0xAC44, or 44100. NumBytes may be at most 4,
// and the caller must know that the bytes exist.
static unsigned int LittleEndian(const unsigned char* pBytes, int NumBytes)
{
    unsigned int Value = 0;
    for (int i = NumBytes - 1; i >= 0; --i)
        Value = (Value << 8) | pBytes[i];
    return Value;
}

static bool IsChunk(const unsigned char* pBytes, const char* pId)
{
    return memcmp(pBytes, pId, 4) == 0;
}

static bool Fail(const char** ppReason, const char* pReason)
{
    if (ppReason)
        *ppReason = pReason;
    return false;
}

// The format chunk's fields; false when it names nothing that plays.
static bool ReadFormat(const unsigned char* pChunk, unsigned int Size, SWaveLayout& Layout,
                       const char** ppReason)
{
    // The last field read unconditionally ends at byte 16. Size is already cut to the image, so
    // this also keeps the reads inside it.
    if (Size < 16)
        return Fail(ppReason, "the format chunk is cut short");
    unsigned int Tag = LittleEndian(pChunk, 2);
    Layout.m_NumChannels = int(LittleEndian(pChunk + 2, 2));
    Layout.m_SampleRate = int(LittleEndian(pChunk + 4, 4));
    Layout.m_BlockAlign = LittleEndian(pChunk + 12, 2);
    Layout.m_BitsPerSample = int(LittleEndian(pChunk + 14, 2));
    // The extensible format names its real tag in the first two bytes of its sub-format.
    if (Tag == kFormatExtensible && Size >= 26)
        Tag = LittleEndian(pChunk + 24, 2);
    const int Bits = Layout.m_BitsPerSample;
    Layout.m_IsFloat = Tag == kFormatFloat;
    bool Plays = (Tag == kFormatPCM && (Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32)) ||
                 (Tag == kFormatFloat && (Bits == 32 || Bits == 64));
    if (!Plays)
        return Fail(ppReason, "only PCM and float WAV files play");
    if (Layout.m_NumChannels != 1 && Layout.m_NumChannels != 2)
        return Fail(ppReason, "only mono and stereo sounds play");
    // A stated rate of 2^31 or more turns negative as an int and is refused here too.
    if (Layout.m_SampleRate <= 0)
        return Fail(ppReason, "the sound has no sample rate");
    // 16-bit stereo must state 2 * 16 / 8 = 4. Passing this test also means m_BlockAlign is not
    // zero, which the division in ReadWaveLayout relies on.
    if (Layout.m_BlockAlign != unsigned(Layout.m_NumChannels * Bits / 8))
        return Fail(ppReason, "the frame size does not match the format");
    return true;
}

bool ReadWaveLayout(const void* pImage, unsigned int NumBytes, SWaveLayout& Layout,
                    const char** ppReason)
{
    // After a failure Layout may hold some fields already read, so use it only when the result is
    // true.
    Layout = SWaveLayout();
    const unsigned char* pBytes = static_cast<const unsigned char*>(pImage);
    if (!pBytes || NumBytes < 12 || !IsChunk(pBytes, "RIFF") || !IsChunk(pBytes + 8, "WAVE"))
        return Fail(ppReason, "not a WAV file");
    bool HasFormat = false;
    bool HasData = false;
    // The stated RIFF size is not trusted: the chunks are walked to the image's end.
    unsigned int Pos = 12;
    // Pos stays within NumBytes, so the unsigned subtraction cannot wrap.
    while (NumBytes - Pos >= 8 && !(HasFormat && HasData))
    {
        const unsigned char* pChunk = pBytes + Pos;
        unsigned int Size = LittleEndian(pChunk + 4, 4);
        unsigned int Body = Pos + 8;
        unsigned int Available = NumBytes - Body;
        if (IsChunk(pChunk, "fmt ") && !HasFormat)
        {
            if (!ReadFormat(pChunk + 8, Size < Available ? Size : Available, Layout, ppReason))
                return false;
            HasFormat = true;
        }
        else if (IsChunk(pChunk, "data") && !HasData)
        {
            Layout.m_DataOffset = Body;
            Layout.m_DataBytes = Size < Available ? Size : Available;
            HasData = true;
        }
        // Testing before Pos moves keeps a huge stated size from overflowing the sum below.
        if (Size >= Available)
            break;
        // A 5-byte chunk whose body starts at 20 is followed by the next at 26, not 25.
        Pos = Body + Size + (Size & 1);
        if (Pos > NumBytes)
            break;
    }
    if (!HasFormat)
        return Fail(ppReason, "no format chunk");
    if (!HasData)
        return Fail(ppReason, "no data chunk");
    // Done after the walk because the data chunk may precede the format. With 4-byte frames, 1002
    // bytes become 1000, or 250 frames.
    Layout.m_DataBytes -= Layout.m_DataBytes % Layout.m_BlockAlign;
    Layout.m_NumFrames = Layout.m_DataBytes / Layout.m_BlockAlign;
    if (Layout.m_NumFrames == 0)
        return Fail(ppReason, "the sound holds no samples");
    return true;
}

// The caller frees the array with delete[]. It is not null even when Length is 0 or the seek
// fails, so NumBytes tells what was read.
unsigned char* ReadFileWindow(const char* pPath, unsigned int FileOffset, unsigned int Length,
                              unsigned int& NumBytes)
{
    NumBytes = 0;
    char Reason[128];
    FILE* pFile = pPath ? PlatformOpenRegularFile(pPath, Reason, sizeof(Reason)) : nullptr;
    if (!pFile)
        return nullptr;
    unsigned char* pBytes = new unsigned char[Length ? Length : 1];
    if (fseek(pFile, long(FileOffset), SEEK_SET) == 0)
        NumBytes = unsigned(fread(pBytes, 1, Length, pFile));
    fclose(pFile);
    return pBytes;
}
