// recordinggraph -- an audio graph that plays nothing and keeps what it was told.
#include "recordinggraph.h"

#include <cstdio>

// Stands in for an audio graph by writing each instruction into per-buffer, per-voice and per-bus
// records, which a test can read back. Opening, buffer, start, stop and reverb calls also append a
// line to one shared log that keeps their order. No time passes here, so a voice counts as started
// until it is stopped.
bool RecordingGraph::Open()
{
    m_Calls.push_back("Open");
    return m_CanOpen;
}

GraphBuffer RecordingGraph::CreateBuffer(const void* pImage, unsigned int NumBytes)
{
    // Numbering starts at 1, leaving 0 for a voice with no buffer. Released entries stay in the
    // map, so releasing 1 of two buffers still makes the next one 3.
    GraphBuffer Buffer = GraphBuffer(m_Buffers.size() + 1);
    const unsigned char* pBytes = static_cast<const unsigned char*>(pImage);
    m_Buffers[Buffer].m_Image.assign(pBytes, pBytes + NumBytes);
    m_Calls.push_back("CreateBuffer " + std::to_string(Buffer));
    return Buffer;
}

void RecordingGraph::ReleaseBuffer(GraphBuffer Buffer)
{
    m_Buffers[Buffer].m_Released = true;
    m_Calls.push_back("ReleaseBuffer " + std::to_string(Buffer));
}

void RecordingGraph::StartVoice(int Voice, GraphBuffer Buffer, bool Looping, double OffsetSeconds)
{
    // Created with defaults on first use; a restart keeps gain, pan and bus.
    SVoice& Record = m_Voices[Voice];
    Record.m_Buffer = Buffer;
    Record.m_Looping = Looping;
    Record.m_Offset = OffsetSeconds;
    Record.m_Started = true;
    ++Record.m_Starts;
    char Text[96];
    // Four decimals are fixed, so looping buffer 1 on voice 2 from 0.25 logs "StartVoice 2 1 loop
    // 0.2500".
    snprintf(Text, sizeof(Text), "StartVoice %d %u%s %.4f", Voice, Buffer, Looping ? " loop" : "",
             OffsetSeconds);
    m_Calls.push_back(Text);
}

void RecordingGraph::StopVoice(int Voice)
{
    m_Voices[Voice].m_Started = false;
    m_Calls.push_back("StopVoice " + std::to_string(Voice));
}

// Gain, pan and bus changes stay out of the log; only the latest value is kept.
void RecordingGraph::SetVoiceGain(int Voice, float Gain) { m_Voices[Voice].m_Gain = Gain; }

void RecordingGraph::SetVoicePan(int Voice, float Pan) { m_Voices[Voice].m_Pan = Pan; }

void RecordingGraph::SetVoiceBus(int Voice, int Bus) { m_Voices[Voice].m_Bus = Bus; }

void RecordingGraph::SetBusReverb(int Bus, float DryGain, const float* pLeft, const float* pRight,
                                  int NumFrames)
{
    SBus& Record = m_Buses[Bus];
    Record.m_DryGain = DryGain;
    Record.m_Left.assign(pLeft, pLeft + NumFrames);
    Record.m_Right.assign(pRight, pRight + NumFrames);
    ++Record.m_Responses;
    m_Calls.push_back("SetBusReverb " + std::to_string(Bus) + " " + std::to_string(NumFrames));
}

int RecordingGraph::NumSounding() const
{
    int Count = 0;
    for (const auto& Entry : m_Voices)
    {
        // A voice given only a gain still has buffer 0, which is not found and so not counted.
        auto Buffer = m_Buffers.find(Entry.second.m_Buffer);
        if (Entry.second.m_Started && Buffer != m_Buffers.end() && !Buffer->second.m_Released)
            ++Count;
    }
    return Count;
}
