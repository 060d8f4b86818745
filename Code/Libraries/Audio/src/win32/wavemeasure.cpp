// wavemeasure -- how long a sound plays, for the silent mixer: its frames as the system's RIFF
// functions decode them.
#include "silentmixer.h"
#include "wavefile.h"

bool MeasureSampleSound(const void* pData, unsigned int NumBytes, SSoundMeasure& Measure)
{
    SWaveImage Image;
    if (!pData || NumBytes == 0 || !DecodeWaveImage(pData, NumBytes, Image))
        return false;
    Measure.m_NumFrames = Image.m_Format.nBlockAlign ? Image.m_NumBytes / Image.m_Format.nBlockAlign : 0;
    Measure.m_SampleRate = int(Image.m_Format.nSamplesPerSec);
    delete[] Image.m_pData;
    return true;
}

bool MeasureStreamSound(const char* pPath, unsigned int FileOffset, unsigned int Length, SSoundMeasure& Measure)
{
    WaveStream Stream;
    if (!pPath || Length == 0 || !Stream.Open(pPath, FileOffset, Length))
        return false;
    Measure.m_NumFrames = Stream.GetNumFrames();
    Measure.m_SampleRate = int(Stream.GetFormat().nSamplesPerSec);
    return true;
}
