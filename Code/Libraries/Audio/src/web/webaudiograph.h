// webaudiograph -- the audio graph on the browser's WebAudio, for the graph mixer.
//
// One AudioContext at the mixer's rate, made when the mixer opens. Browsers hold a context
// suspended until the listener's first key or click: the page resumes it then, through
// Module.quarnixAudioResume(), and until it runs the game plays on silently, its answers coming
// from the mixer's clock anyway. Per voice a buffer source (made
// anew at each start), a gain and a stereo panner; into a bus or the master gain; a bus is a dry
// gain and, with a reverb, a convolver beside it. Buffers are decoded by decodeAudioData, which
// answers later: a voice waiting on its buffer or on the context starts once both are ready, from
// its start offset plus the time since it was started, and not at all if it would have ended.
//
// For the page: Module.quarnixAudioResume() makes the context run (call it from a key or click
// handler; it answers a promise), Module.quarnixAudioRunning() is true once it does, and
// Module.quarnixAudioLevel() is the largest sample magnitude of the master's last 2048 frames (0
// while silent). For tests, Module.quarnixMakeAudioGraph(context, rate) builds the same graph on
// a context of their own.
#pragma once

#include "audiograph.h"

class WebAudioGraph : public IAudioGraph
{
public:
    WebAudioGraph();
    ~WebAudioGraph() override;                 // stops every voice and closes the context

    bool Open() override;                      // the context; false where there is no WebAudio
    // decodeAudioData on a copy
    GraphBuffer CreateBuffer(const void* pImage, unsigned int NumBytes) override;
    void ReleaseBuffer(GraphBuffer Buffer) override;                 // its voices stopped
    // now, or once decoded and running
    void StartVoice(int Voice, GraphBuffer Buffer, bool Looping, double OffsetSeconds) override;
    void StopVoice(int Voice) override;                              // its source let go
    void SetVoiceGain(int Voice, float Gain) override;
    void SetVoicePan(int Voice, float Pan) override;
    void SetVoiceBus(int Voice, int Bus) override;
    void SetBusReverb(int Bus, float DryGain, const float* pLeft, const float* pRight,
                      int NumFrames) override;

private:
    WebAudioGraph(const WebAudioGraph&);
    WebAudioGraph& operator=(const WebAudioGraph&);

    bool m_Open;
    GraphBuffer m_NextBuffer;
};
