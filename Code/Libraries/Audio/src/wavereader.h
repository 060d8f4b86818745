// wavereader -- where a WAV file image keeps its format and its samples, read from the bytes alone.
//
// For a platform whose decoder lies out of reach of the game's thread (the browser decodes sounds
// asynchronously, in its own code): the length the game's clock needs is read from the file itself.
// What the decoders elsewhere play is what is counted: the "data" chunk cut to the bytes the image
// really holds and to whole frames, whatever the chunk's stated size. PCM of 8, 16, 24 or 32 bits
// and float of 32 or 64 bits, plain or in the extensible format, mono or stereo.
//
//   "RIFF" size "WAVE" { id size bytes [pad] }...   chunks in any order, padded to even sizes
//                       "fmt "  tag channels rate bytes/s block bits [extension: sub-format]
//                       "data"  the samples, frame after frame
#pragma once

struct SWaveLayout
{
    int m_NumChannels = 0;
    int m_SampleRate = 0;
    int m_BitsPerSample = 0;
    bool m_IsFloat = false;
    unsigned int m_BlockAlign = 0;     // bytes per frame
    unsigned int m_DataOffset = 0;     // first sample byte, from the image's start
    unsigned int m_DataBytes = 0;      // whole frames only
    long long m_NumFrames = 0;
};

// false, with why in *ppReason, when it cannot play
bool ReadWaveLayout(const void* pImage, unsigned int NumBytes, SWaveLayout& Layout,
                    const char** ppReason);
// the window's bytes (new[]; fewer at the file's end); null when the file cannot be opened
unsigned char* ReadFileWindow(const char* pPath, unsigned int FileOffset, unsigned int Length,
                              unsigned int& NumBytes);
