// x11display -- the X display's connection on a thread of its own, asked with a bound.
#include "x11display.h"

#include "x11connection.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

namespace
{

enum EQuestion
{
    EQ_None,
    EQ_Keys,
    EQ_Keycode,
    EQ_Focus,
    EQ_Leave,   // close the connection and end the thread
};

} // namespace

// What the caller and the connection's thread share; the thread keeps it alive as long as it runs,
// so a caller that stopped waiting leaves it nothing to write into but this.
struct X11Display::SShared
{
    std::mutex              m_Lock;
    std::condition_variable m_Changed;
    std::string             m_DisplayName;
    bool                    m_HasDisplayName = false;
    unsigned long           m_AskedWindow = 0;
    bool                    m_OpenAnswered = false;
    bool                    m_Opened = false;
    bool                    m_Lost = false;          // it broke, or did not answer in time
    int                     m_Question = EQ_None;    // asked and not answered yet
    unsigned long           m_Window = 0;
    unsigned char           m_Keys[kKeymapBytes] = {};
    unsigned long           m_Keysym = 0;
    unsigned                m_Keycode = 0;
    bool                    m_Answer = false;
};

// The connection's thread: opens it, then answers one question at a time. A connection that breaks
// comes back to the jump point, and the thread ends with the display lost.
void X11Display::RunConnection(std::shared_ptr<SShared> pShared)
{
    jmp_buf OnLoss;
    if (setjmp(OnLoss) != 0)
    {
        X11Connection::JumpOnLoss(nullptr);
        std::lock_guard<std::mutex> Lock(pShared->m_Lock);
        pShared->m_Lost = true;
        pShared->m_OpenAnswered = true;
        pShared->m_Changed.notify_all();
        return;
    }
    X11Connection::JumpOnLoss(&OnLoss);
    const char* pName = pShared->m_HasDisplayName ? pShared->m_DisplayName.c_str() : nullptr;
    X11Connection* pConnection = X11Connection::Open(pName, pShared->m_AskedWindow);
    {
        std::lock_guard<std::mutex> Lock(pShared->m_Lock);
        pShared->m_OpenAnswered = true;
        pShared->m_Opened = pConnection != nullptr;
        pShared->m_Window = pConnection ? pConnection->GetWindow() : 0;
        pShared->m_Changed.notify_all();
    }
    while (pConnection)
    {
        int Question;
        {
            std::unique_lock<std::mutex> Lock(pShared->m_Lock);
            pShared->m_Changed.wait(Lock, [&]() { return pShared->m_Question != EQ_None; });
            Question = pShared->m_Question;
        }
        if (Question == EQ_Leave)
            break;
        // Asked outside the lock: the call may wait for the server, and the caller must not.
        unsigned char Keys[kKeymapBytes] = {};
        bool Answer = false;
        unsigned Keycode = 0;
        if (Question == EQ_Keys)
            Answer = pConnection->QueryKeys(Keys);
        else if (Question == EQ_Keycode)
            Keycode = pConnection->KeysymToKeycode(pShared->m_Keysym);
        else
            Answer = pConnection->HasFocus();
        std::lock_guard<std::mutex> Lock(pShared->m_Lock);
        memcpy(pShared->m_Keys, Keys, sizeof(Keys));
        pShared->m_Answer = Answer;
        pShared->m_Keycode = Keycode;
        pShared->m_Question = EQ_None;
        pShared->m_Changed.notify_all();
    }
    // Closing talks to the server too: a server gone by now comes back to the jump point as well.
    delete pConnection;
    X11Connection::JumpOnLoss(nullptr);
}

X11Display* X11Display::Open(const char* pDisplayName, unsigned long Window)
{
    std::shared_ptr<SShared> pShared = std::make_shared<SShared>();
    pShared->m_HasDisplayName = pDisplayName != nullptr;
    pShared->m_DisplayName = pDisplayName ? pDisplayName : "";
    pShared->m_AskedWindow = Window;
    std::thread Thread;
    try
    {
        Thread = std::thread(&X11Display::RunConnection, pShared);
    }
    catch (const std::system_error&)
    {
        return nullptr;   // no thread, no display: the terminal's keys do
    }
    std::unique_lock<std::mutex> Lock(pShared->m_Lock);
    const bool Answered = pShared->m_Changed.wait_for(Lock, std::chrono::milliseconds(kOpenWaitMs),
                                                      [&]() { return pShared->m_OpenAnswered; });
    if (!Answered || !pShared->m_Opened || pShared->m_Lost)
    {
        pShared->m_Lost = true;
        Lock.unlock();
        if (Answered)
            Thread.join();
        else
            Thread.detach();   // still waiting for the server; it has its share of the state
        return nullptr;
    }
    X11Display* pResult = new X11Display;
    pResult->m_pShared = pShared;
    pResult->m_Window = pShared->m_Window;
    Lock.unlock();
    pResult->m_Thread = std::move(Thread);
    return pResult;
}

X11Display::~X11Display()
{
    {
        std::lock_guard<std::mutex> Lock(m_pShared->m_Lock);
        if (!m_pShared->m_Lost)
        {
            m_pShared->m_Question = EQ_Leave;
            m_pShared->m_Changed.notify_all();
        }
    }
    if (m_pShared->m_Lost)
        m_Thread.detach();
    else
        m_Thread.join();
}

bool X11Display::Ask(int Question)
{
    std::unique_lock<std::mutex> Lock(m_pShared->m_Lock);
    if (m_pShared->m_Lost)
        return false;
    m_pShared->m_Question = Question;
    m_pShared->m_Changed.notify_all();
    const auto Bound = std::chrono::milliseconds(kAnswerWaitMs);
    const bool Answered = m_pShared->m_Changed.wait_for(
        Lock, Bound, [&]() { return m_pShared->m_Question == EQ_None || m_pShared->m_Lost; });
    if (!Answered)
        m_pShared->m_Lost = true;
    return !m_pShared->m_Lost;
}

bool X11Display::QueryKeys(unsigned char Keys[kKeymapBytes])
{
    if (!Ask(EQ_Keys))
        return false;
    std::lock_guard<std::mutex> Lock(m_pShared->m_Lock);
    memcpy(Keys, m_pShared->m_Keys, kKeymapBytes);
    return m_pShared->m_Answer;
}

unsigned X11Display::KeysymToKeycode(unsigned long Keysym)
{
    {
        std::lock_guard<std::mutex> Lock(m_pShared->m_Lock);
        m_pShared->m_Keysym = Keysym;
    }
    if (!Ask(EQ_Keycode))
        return 0;
    std::lock_guard<std::mutex> Lock(m_pShared->m_Lock);
    return m_pShared->m_Keycode;
}

bool X11Display::HasFocus()
{
    if (!Ask(EQ_Focus))
        return false;
    std::lock_guard<std::mutex> Lock(m_pShared->m_Lock);
    return m_pShared->m_Answer;
}
