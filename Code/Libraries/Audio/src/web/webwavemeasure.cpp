// webwavemeasure -- how long a sound plays, for the silent mixer in the browser build: its frames
// read from the WAV file's own chunks ("fmt " for the rate and frame size, "data" for the samples,
// cut to the bytes the file really holds and to whole frames).
#include "silentmixer.h"

#include "platformfiles.h"

#include <cstdint>
#include <cstring>

static uint32_t ReadLittle(const unsigned char* pBytes, unsigned Count)
{
    uint32_t Value = 0;
    for (unsigned Index = Count; Index > 0; --Index)
        Value = (Value << 8) | pBytes[Index - 1];
    return Value;
}

bool MeasureSampleSound(const void* pData, unsigned int NumBytes, SSoundMeasure& Measure)
{
    const unsigned char* pBytes = static_cast<const unsigned char*>(pData);
    if (!pBytes || NumBytes < 12 || memcmp(pBytes, "RIFF", 4) != 0 ||
        memcmp(pBytes + 8, "WAVE", 4) != 0)
        return false;
    unsigned BlockAlign = 0;
    int SampleRate = 0;
    for (unsigned Offset = 12; Offset + 8 <= NumBytes;)
    {
        const uint32_t Size = ReadLittle(pBytes + Offset + 4, 4);
        const unsigned Body = Offset + 8;
        const unsigned Present = NumBytes - Body < Size ? NumBytes - Body : unsigned(Size);
        if (memcmp(pBytes + Offset, "fmt ", 4) == 0 && Present >= 16)
        {
            SampleRate = int(ReadLittle(pBytes + Body + 4, 4));
            BlockAlign = ReadLittle(pBytes + Body + 12, 2);
        }
        else if (memcmp(pBytes + Offset, "data", 4) == 0 && BlockAlign != 0 && SampleRate > 0)
        {
            Measure.m_NumFrames = Present / BlockAlign;
            Measure.m_SampleRate = SampleRate;
            return true;
        }
        if (Size > NumBytes - Body)
            break;
        Offset = Body + Size + (Size & 1);
    }
    return false;
}

bool MeasureStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length,
                        SSoundMeasure& Measure)
{
    if (!pPath || Length == 0)
        return false;
    char Error[256];
    size_t Size = 0;
    const size_t Largest = size_t(FileOffset) + Length;
    char* pFile = PlatformReadWholeFile(pPath, Largest, &Size, Error, sizeof(Error));
    if (!pFile)
        return false;
    const unsigned Window = Size > FileOffset ? unsigned(Size - FileOffset) : 0;
    const bool Measured = Window > 0 && MeasureSampleSound(pFile + FileOffset, Window, Measure);
    delete[] pFile;
    return Measured;
}
