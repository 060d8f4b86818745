// writealltests -- writing in full through pipes: interrupted and short writes go on, a full
// non-blocking pipe and a pipe with no reader stop the write.
#include "writeall.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{

void OnInterrupt(int) {}

// A pipe closed on leaving the test.
struct SPipe
{
    SPipe() { EXPECT_EQ(pipe(m_Fds), 0); }
    ~SPipe()
    {
        for (int Fd : m_Fds)
            if (Fd >= 0)
                close(Fd);
    }
    int m_Fds[2] = {-1, -1};
};

} // namespace

// A blocking write four times the pipe's size, interrupted again and again by a signal without
// SA_RESTART while a reader drains it: every byte arrives, in order.
TEST(WriteAll, GoesOnThroughInterruptionsAndShortWrites)
{
    SPipe Pipe;
    struct sigaction Action = {}, Previous = {};
    Action.sa_handler = OnInterrupt;
    sigemptyset(&Action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &Action, &Previous), 0);

    std::string Sent(fcntl(Pipe.m_Fds[1], F_GETPIPE_SZ) * 4, '\0');
    for (size_t i = 0; i < Sent.size(); ++i)
        Sent[i] = char('a' + i % 23);
    const pthread_t Writer = pthread_self();
    std::string Received;
    std::thread Reader([&] {
        char Buffer[1024];
        while (Received.size() < Sent.size())
        {
            pthread_kill(Writer, SIGUSR1);
            const ssize_t Count = read(Pipe.m_Fds[0], Buffer, sizeof(Buffer));
            if (Count > 0)
                Received.append(Buffer, size_t(Count));
            else if (Count == 0 || errno != EINTR)
                break;
        }
    });
    EXPECT_TRUE(WriteAll(Pipe.m_Fds[1], Sent.data(), Sent.size()));
    Reader.join();
    sigaction(SIGUSR1, &Previous, nullptr);
    EXPECT_TRUE(Received == Sent) << "received " << Received.size() << " of " << Sent.size() << " bytes";
}

// A full non-blocking pipe takes what fits; the rest is refused with EAGAIN.
TEST(WriteAll, StopsAtAFullNonBlockingPipe)
{
    SPipe Pipe;
    ASSERT_EQ(fcntl(Pipe.m_Fds[1], F_SETFL, O_NONBLOCK), 0);
    const size_t Capacity = size_t(fcntl(Pipe.m_Fds[1], F_GETPIPE_SZ));
    const std::string Bytes(Capacity + 100, 'x');
    errno = 0;
    EXPECT_EQ(WriteUntilRefused(Pipe.m_Fds[1], Bytes.data(), Bytes.size()), Capacity);
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    EXPECT_FALSE(WriteAll(Pipe.m_Fds[1], "y", 1));
}

// A pipe nobody reads any more fails at once (EPIPE, with SIGPIPE ignored as a test may); a text
// goes without its terminator; nothing to write succeeds.
TEST(WriteAll, ReportsErrorsAndWritesTexts)
{
    SPipe Pipe;
    EXPECT_TRUE(WriteAllText(Pipe.m_Fds[1], "abc"));
    EXPECT_TRUE(WriteAll(Pipe.m_Fds[1], "", 0));
    char Buffer[8] = {};
    EXPECT_EQ(read(Pipe.m_Fds[0], Buffer, sizeof(Buffer)), 3);
    EXPECT_STREQ(Buffer, "abc");

    close(Pipe.m_Fds[0]);
    Pipe.m_Fds[0] = -1;
    void (*Previous)(int) = signal(SIGPIPE, SIG_IGN);
    errno = 0;
    EXPECT_EQ(WriteUntilRefused(Pipe.m_Fds[1], "abc", 3), 0u);
    EXPECT_EQ(errno, EPIPE);
    EXPECT_FALSE(WriteAllText(Pipe.m_Fds[1], "abc"));
    signal(SIGPIPE, Previous);
}
