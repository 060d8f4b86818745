// audiograph -- the sound graph that a mixer keeping its own time plays through: buffers decoded
// from file images, voices that play them, buses that run their voices through a reverb.
//
//   voice: buffer source -> gain -> stereo panner --+--------------------------> master -> output
//                                                   `-> bus: dry gain ---------^
//                                                           `-> convolver -----^
//
// The graph answers nothing: lengths, positions and ends belong to the mixer's clock. Decoding may
// finish later than the call that asked for it, and the output may be held (a browser lets sound
// out only after the listener's first key or click): a voice started meanwhile is heard once both
// are ready, from where it would have reached by then, or not at all if it would have ended.
// Voices and buses are numbered from 0; a number never started or stopped since names a silent one.
#pragma once

typedef unsigned int GraphBuffer;   // a decoded (or decoding) sound; 0 names nothing

class IAudioGraph
{
public:
    virtual ~IAudioGraph() {}                                   // silences and frees everything

    virtual bool Open() = 0;                                    // makes the output; false: none
    // decodes a copy of a file image; 0 when it cannot
    virtual GraphBuffer CreateBuffer(const void* pImage, unsigned int NumBytes) = 0;
    virtual void ReleaseBuffer(GraphBuffer Buffer) = 0;         // its voices fall silent
    // plays the buffer from the offset, in place of whatever the voice played
    virtual void StartVoice(int Voice, GraphBuffer Buffer, bool Looping, double OffsetSeconds) = 0;
    virtual void StopVoice(int Voice) = 0;                      // silent until started again
    virtual void SetVoiceGain(int Voice, float Gain) = 0;       // 0 to 1
    virtual void SetVoicePan(int Voice, float Pan) = 0;         // -1 left to +1 right, even power
    virtual void SetVoiceBus(int Voice, int Bus) = 0;           // through a bus; -1: the master
    // the dry level and a stereo impulse response at the mixer's rate (0 frames: none)
    virtual void SetBusReverb(int Bus, float DryGain, const float* pLeft, const float* pRight,
                              int NumFrames) = 0;
};
