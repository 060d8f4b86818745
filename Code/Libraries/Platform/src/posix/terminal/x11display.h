// x11display -- the X display the terminal's window lives on, answering the X11 key state's
// questions (keymap, keysyms, focus) within a bound, whatever the server does.
//
// The connection (x11connection.h) lives on a thread of its own, which makes every call; a
// question waits for its answer at most kAnswerWaitMs, and opening at most kOpenWaitMs. A server
// that dies, stops or never answers loses the display for good: the question that found it out
// and every one after it fail at once (QueryKeys false, no focus, no keycode), so the key state
// drops the display and the terminal's own keys carry on. The thread is then left where it waits,
// with the connection, and ends by itself if the server ever answers or goes.
//
// Use it only on a local X display: over ssh the display is the client's, and a Wayland terminal's
// keys never reach X at all.
#pragma once

#include "x11keystate.h"

#include <memory>
#include <thread>

class X11Display : public IX11Keymap
{
public:
    static constexpr int kOpenWaitMs = 1000;    // the longest opening waits for the server
    static constexpr int kAnswerWaitMs = 500;   // the longest a question waits for its answer

    // null when libX11 or the display cannot be had in time; Window 0: the active window
    static X11Display* Open(const char* pDisplayName, unsigned long Window);

    ~X11Display() override;

    bool     QueryKeys(unsigned char Keys[kKeymapBytes]) override;
    unsigned KeysymToKeycode(unsigned long Keysym) override;
    bool     HasFocus() override;
    unsigned long GetWindow() const { return m_Window; }   // the terminal's window, 0: none found

private:
    struct SShared;

    X11Display() {}
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    static void RunConnection(std::shared_ptr<SShared> pShared);   // the connection's thread
    bool Ask(int Question);   // answered in time by the connection's thread; false once lost

    std::shared_ptr<SShared> m_pShared;
    std::thread              m_Thread;
    unsigned long            m_Window = 0;
};
