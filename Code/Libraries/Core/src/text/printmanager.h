// printmanager -- the engine's debug-print router: channel thresholds, one formatting buffer, and
// the outputs every printed text goes to (standard output, the debugger, an optional log stream).
//
// One instance, created on first use and never destroyed. A print names a channel (or none) and a
// level; it is emitted when the level is at most the channel's threshold. A channel without an
// entry takes the default channel's threshold (the entry keyed by the empty name), else 0.
#pragma once

#include "hashedstring.h"
#include "map.h"

class IDataStream;

class PrintManager
{
public:
    static PrintManager* GetInstance();   // the one print manager, created on the first call

    // Formats and emits a text on a channel (null: the default channel) at a level; texts longer
    // than the buffer are cut.
    void Print(const char* pChannel, int Level, const char* pFormat, ...) __attribute__((format(printf, 4, 5)));

    // sets a channel's threshold (null or "": the default channel)
    void         SetChannelLevel(const char* pChannel, int Level);
    // also copies every text to pStream (null: none)
    void         SetLogStream(IDataStream* pStream) { m_LogStream = pStream; }
    // the attached log stream, or null
    IDataStream* GetLogStream() const { return m_LogStream; }

    static const int kPrintBufferSize = 2048;

    // threshold by channel name; the empty name is the default channel
    Map<HashedString, int> m_ChannelLevels;
    // kPrintBufferSize bytes, the text of the latest print
    char*                  m_PrintBuffer;
    IDataStream*           m_LogStream;       // receives every printed text when set

private:
    PrintManager();
    int GetThreshold(const char* pChannel) const;
};
