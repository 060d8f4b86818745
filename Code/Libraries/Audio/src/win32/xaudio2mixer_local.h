// xaudio2mixer_local -- the XAudio2 mixer's private records and the helpers its files share.
//
// The mixer is split by concern: xaudio2mixer.cpp holds the device, Init and Update with the silent
// clock; xaudio2voices.cpp plays sounds and streams on voices; xaudio2groups.cpp sends voices
// through a group's reverb. The helpers below are listed under the file that defines them.
#pragma once

#include "mixervalues.h"
#include "voicetable.h"
#include "wavefile.h"
#include "xaudio2mixer.h"

#include <xaudio2.h>

// fewer or shorter buffers lose audio at 30 updates a second
static const int kStreamBufferCount = 4;
static const int kStreamBufferFrames = 4096;
static const int kOutputChannels = 2;

struct SXA2Voice
{
    IXAudio2SourceVoice* m_pSource;    // null when silent, or until a sound needs it made again
    WAVEFORMATEX m_SourceFormat;       // the format m_pSource was made for
    SXA2Sound* m_pSubmitted;          // the sound whose buffers m_pSource may still hold
    SXA2Sound* m_Sound;               // null when the voice is free
    bool m_Paused;
    bool m_Ended;                      // found finished by the last Update
    MixerGroup m_Group;
    unsigned long long m_StartOrder;
    int m_Index;                       // its slot among the mixer's voices
    float m_Pan;
    unsigned long long m_StartSamples; // SamplesPlayed when the sound was started on the voice
    double m_SilentFrames;             // silent: frames played, advanced by Update
};

struct SXA2Sound
{
    bool m_IsStream;
    bool m_Looping;
    WAVEFORMATEX m_Format;
    unsigned long long m_NumFrames;
    unsigned char* m_pData;            // a sample's whole content
    unsigned int m_NumBytes;

    // A stream: a window of a file read while it plays on its one voice.
    WaveStream* m_pStream;
    unsigned char* m_pStreamBuffers;   // kStreamBufferCount buffers of m_BufferBytes
    unsigned int m_BufferBytes;
    int m_NextBuffer;                  // the buffer to fill next: the queue is a ring
    SXA2Voice* m_StreamVoice;
    bool m_EndOfData;                  // nothing more to queue
};

struct SXA2Group
{
    IXAudio2SubmixVoice* m_pSubmix;    // made with the group's first reverb; null when silent
    MixerDSP m_DSP;
};

struct SXA2DSP
{
    MixerGroup m_Group;
    float m_DryGain;
    float m_Parameters[ERP_Count];
};
