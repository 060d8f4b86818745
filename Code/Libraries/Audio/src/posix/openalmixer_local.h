// openalmixer_local -- the OpenAL mixer's private records and the helpers its files share.
//
// The mixer is split by concern: openalmixer.cpp holds the device, its context and Update;
// openaldecoder.cpp reads sound files through libsndfile; openalvoices.cpp plays sounds and streams
// on voices; openalgroups.cpp runs a group of voices through a reverb. The helpers below are listed
// under the file that defines them.
#pragma once

#include "mixervalues.h"
#include "openalmixer.h"
#include "voicetable.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <sndfile.h>

#include <cstdio>

// fewer or shorter buffers lose audio at 30 updates a second
static const int kStreamBufferCount = 4;
static const int kStreamBufferFrames = 4096;

// A window of an open file, which the decoder reads as if it were the whole file.
struct SFileWindow
{
    FILE* m_File;
    long m_Start;
    long m_Length;
    long m_Pos;
};

struct SALVoice
{
    ALuint m_Source;
    SALSound* m_Sound;                 // null when the voice is free
    bool m_Paused;
    bool m_Ended;                      // found stopped for good by the last Update
    MixerGroup m_Group;
    unsigned long long m_StartOrder;
    int m_Index;                       // its slot among the mixer's voices
    // where a sample began: OpenAL reads a source not yet played as at 0
    long long m_StartFrame;
};

struct SALSound
{
    bool m_IsStream;
    bool m_Looping;
    int m_NumChannels;
    int m_SampleRate;
    long long m_NumFrames;
    ALuint m_Buffer;                   // a sample's whole content

    // A stream: a window of a file decoded while it plays on its one voice.
    SFileWindow m_Window;
    SNDFILE* m_Decoder;
    ALuint m_StreamBuffers[kStreamBufferCount];
    SALVoice* m_StreamVoice;
    bool m_EndOfData;                  // nothing more to queue
    long long m_FramesUnqueued;        // frames of buffers already played and taken back
};

struct SALGroup
{
    ALuint m_Slot;                     // auxiliary effect slot, 0 without effects
    MixerDSP m_DSP;
};

struct SALDSP
{
    ALuint m_Effect;
    ALuint m_DryFilter;
    MixerGroup m_Group;
    float m_Parameters[ERP_Count];
};

// openalmixer.cpp
// one line on the debug output, pDetail put in
void PrintAudioMessage(const char* pFormat, const char* pDetail);

// openaldecoder.cpp
ALenum BufferFormat(int NumChannels);                                // 16-bit mono or stereo
// a whole file image into one buffer; 0 on failure
ALuint DecodeSample(const void* pData, unsigned int NumBytes,
                    SALSound& Sound);
// a decoder over the stream's window; null on failure
SNDFILE* OpenWindowDecoder(SALSound& Sound);
// up to one stream buffer, round to the start when looping
int ReadStreamFrames(SALSound& Sound, short* pSamples);
