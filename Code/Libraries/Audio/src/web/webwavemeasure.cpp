// webwavemeasure -- how long a sound plays, for the mixer's clock in the browser: its frames as the
// WAV reader finds them in the file's own chunks (the browser decodes out of the game's reach).
#include "silentmixer.h"

#include "platformdebugoutput.h"
#include "wavereader.h"

#include <cstdio>

static void PrintMeasureMessage(const char* pFormat, const char* pDetail)
{
    char Text[512];
    snprintf(Text, sizeof(Text), pFormat, pDetail);
    PlatformDebugOutput(Text);
}

static bool MeasureImage(const void* pData, unsigned int NumBytes, SSoundMeasure& Measure)
{
    SWaveLayout Layout;
    const char* pReason = "";
    if (!ReadWaveLayout(pData, NumBytes, Layout, &pReason))
    {
        PrintMeasureMessage("Audio: cannot decode a sound: %s\n", pReason);
        return false;
    }
    Measure.m_NumFrames = Layout.m_NumFrames;
    Measure.m_SampleRate = Layout.m_SampleRate;
    return true;
}

bool MeasureSampleSound(const void* pData, unsigned int NumBytes, SSoundMeasure& Measure)
{
    return MeasureImage(pData, NumBytes, Measure);
}

bool MeasureStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length,
                        SSoundMeasure& Measure)
{
    unsigned int NumBytes = 0;
    unsigned char* pBytes = Length ? ReadFileWindow(pPath, FileOffset, Length, NumBytes) : nullptr;
    if (!pBytes)
    {
        PrintMeasureMessage("Audio: cannot open the stream %s\n", pPath ? pPath : "");
        return false;
    }
    bool Measured = MeasureImage(pBytes, NumBytes, Measure);
    delete[] pBytes;
    return Measured;
}
