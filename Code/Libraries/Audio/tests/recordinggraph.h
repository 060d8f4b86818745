// recordinggraph -- an audio graph that plays nothing and keeps what each buffer, voice and bus was
// told.
#pragma once

#include "audiograph.h"

#include <map>
#include <string>
#include <vector>

class RecordingGraph : public IAudioGraph
{
public:
    struct SBuffer
    {
        std::vector<unsigned char> m_Image;
        bool m_Released = false;
    };

    struct SVoice
    {
        GraphBuffer m_Buffer = 0;
        bool m_Looping = false;
        double m_Offset = 0.0;   // seconds, as last started
        bool m_Started = false;   // started and not stopped since
        int m_Starts = 0;
        float m_Gain = 1.0f;
        float m_Pan = 0.0f;
        int m_Bus = -1;
    };

    struct SBus
    {
        float m_DryGain = 1.0f;
        std::vector<float> m_Left;
        std::vector<float> m_Right;
        int m_Responses = 0;   // times a response (or none) was handed over
    };

    explicit RecordingGraph(bool CanOpen = true) : m_CanOpen(CanOpen) {}

    bool Open() override;
    GraphBuffer CreateBuffer(const void* pImage, unsigned int NumBytes) override;
    void ReleaseBuffer(GraphBuffer Buffer) override;
    void StartVoice(int Voice, GraphBuffer Buffer, bool Looping, double OffsetSeconds) override;
    void StopVoice(int Voice) override;
    void SetVoiceGain(int Voice, float Gain) override;
    void SetVoicePan(int Voice, float Pan) override;
    void SetVoiceBus(int Voice, int Bus) override;
    void SetBusReverb(int Bus, float DryGain, const float* pLeft, const float* pRight,
                      int NumFrames) override;

    int NumSounding() const;   // voices started on a live buffer and not stopped since

    bool m_CanOpen;
    std::vector<std::string> m_Calls;   // "StartVoice 2 1 loop 0.25", "StopVoice 2", ...
    std::map<GraphBuffer, SBuffer> m_Buffers;
    std::map<int, SVoice> m_Voices;
    std::map<int, SBus> m_Buses;
};
