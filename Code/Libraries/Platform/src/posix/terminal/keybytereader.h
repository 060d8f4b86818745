// keybytereader -- the terminal's input bytes, taken as they wait and never waited for.
//
// A read takes every byte already waiting, up to kMaxReadsPerRead reads of kReadSize (a flood is
// taken over several frames), and hands each read to the parser at once. End of input or a hung-up
// terminal closes the reader: nothing more will come, and later reads and waits return at once.
#pragma once

#include "keyinputparser.h"

#include <cstdint>

class KeyByteReader
{
public:
    static constexpr unsigned kReadSize = 4096;
    static constexpr unsigned kMaxReadsPerRead = 16;

    explicit KeyByteReader(int Fd) : m_Fd(Fd) {}

    // every waiting byte through the parser
    void ReadWaiting(KeyInputParser& Parser, uint64_t NowUs, IKeyInputSink& Sink);
    // blocks until input is waiting or the time passed; true when waiting
    bool WaitForInput(int TimeoutMs);
    // more input may come
    bool IsOpen() const { return m_Open; }
    int  GetFd() const { return m_Fd; }

private:
    int  m_Fd;
    bool m_Open = true;
};
