// wavefile -- WAV decoding through the system's RIFF functions (winmm's mmio): a whole file image
// held in memory, or the data of a file window read piece by piece as a stream.
//
// Nothing here parses RIFF itself: mmioDescend finds the "WAVE" form and its "fmt " and "data"
// chunks, and mmioRead reads them. The format is handed on as the file states it (XAudio2 plays
// PCM of 8 to 32 bits and 32-bit float as they are); only mono and stereo are accepted.
#pragma once

#define WIN32_LEAN_AND_MEAN
// Without its sound-playing calls: mmsystem.h would otherwise rename every PlaySound, the mixer's too.
#define MMNOSOUND
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

// A decoded sample sound: its format and its sample data.
struct SWaveImage
{
    WAVEFORMATEX m_Format;
    unsigned char* m_pData = nullptr;   // new[]; the caller frees it
    unsigned int m_NumBytes = 0;
};

// decodes a whole WAV file image; false (with a message) when it cannot play
bool DecodeWaveImage(const void* pFile, unsigned int NumBytes, SWaveImage& Image);

// A WAV file inside a window of a larger file (a package), read as it plays.
class WaveStream
{
public:
    WaveStream();
    // closes the file
    ~WaveStream();

    // finds the format and data in the window; false (with a message) when it cannot play
    bool Open(const char* pPath, unsigned int FileOffset, unsigned int Length);
    // the next whole frames of data, up to NumBytes; 0 at the end
    unsigned int Read(void* pBuffer, unsigned int NumBytes);
    // back to the first frame
    bool Rewind();
    // as the file states it
    const WAVEFORMATEX& GetFormat() const;
    // frames in the data chunk
    unsigned int GetNumFrames() const;

private:
    WaveStream(const WaveStream&);
    WaveStream& operator=(const WaveStream&);

    HMMIO m_File;
    WAVEFORMATEX m_Format;
    LONG m_DataStart;                   // file offset of the first data byte
    unsigned int m_DataBytes;           // whole frames only
    unsigned int m_DataPos;             // bytes read since the first
};
