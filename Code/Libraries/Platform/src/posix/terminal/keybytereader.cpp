// keybytereader -- the terminal's input bytes, taken as they wait and never waited for.
#include "keybytereader.h"

#include "terminal.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

// poll says how much is there before each read.
void KeyByteReader::ReadWaiting(KeyInputParser& Parser, uint64_t NowUs, IKeyInputSink& Sink)
{
    unsigned char Buffer[kReadSize];
    for (unsigned Read = 0; Read < kMaxReadsPerRead && m_Open; ++Read)
    {
        pollfd Request = {m_Fd, POLLIN, 0};
        const int Ready = poll(&Request, 1, 0);
        if (Ready < 0 && errno == EINTR)
            continue;
        if (Ready <= 0)
            return;
        if (Request.revents & POLLNVAL)
        {
            m_Open = false;
            return;
        }
        if (!(Request.revents & (POLLIN | POLLHUP | POLLERR)))
            return;
        const ssize_t Count = read(m_Fd, Buffer, sizeof(Buffer));
        if (Count > 0)
        {
            Parser.Feed(Buffer, unsigned(Count), NowUs, Sink);
            continue;
        }
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        m_Open = false;   // end of input or a hung-up terminal: nothing more will come
        TerminalNoteInputHungUp(m_Fd);
    }
}

bool KeyByteReader::WaitForInput(int TimeoutMs)
{
    if (!m_Open)
        return false;
    pollfd Request = {m_Fd, POLLIN, 0};
    return poll(&Request, 1, TimeoutMs < 0 ? 0 : TimeoutMs) > 0;
}
