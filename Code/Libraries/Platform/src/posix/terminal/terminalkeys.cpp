// terminalkeys -- the terminal's key source, tied to the screen's set-up, give-back and resume.
#include "terminalkeys.h"

#include "keyinputprotocol.h"
#include "keysource.h"
#include "terminal.h"
#include "writeall.h"

static KeySource* s_pKeys = nullptr;

static void WriteToTerminal(const char* pBytes, unsigned Length, void*)
{
    TerminalWrite(pBytes, Length);
}

static void OnScreenSetUp()
{
    s_pKeys->OnScreenEntered();
}

// Runs inside signal handlers too: WriteAll (write() only) and nothing else.
static void OnScreenGivingBack(int Fd)
{
    if (s_pKeys->IsWin32ModeOn())
    {
        WriteAll(Fd, kWin32InputModeOff, sizeof(kWin32InputModeOff) - 1);
        s_pKeys->NoteWin32ModeOff();
    }
    if (!s_pKeys->IsProtocolPushed())
        return;
    WriteAll(Fd, kKeyProtocolPop, sizeof(kKeyProtocolPop) - 1);
    s_pKeys->NoteProtocolPopped();
}

// What the box read still reaches the key source: terminal replies among it matter.
static void OnInputRead(const unsigned char* pBytes, unsigned Count)
{
    s_pKeys->FeedBytes(pBytes, Count);
}

static void OnInputTaken()
{
    s_pKeys->ReleaseAllKeys();
}

bool TerminalKeysStart()
{
    const int Fd = TerminalInputDescriptor();
    if (Fd < 0)
        return false;
    // Never destroyed: the give-back at exit still asks it whether the protocol is pushed.
    if (!s_pKeys)
        s_pKeys = new KeySource(Fd, ReadKeyInputSettings());
    s_pKeys->SetWriteFunction(WriteToTerminal, nullptr);
    s_pKeys->StartDetection();
    s_pKeys->OnScreenEntered();
    SetKeyStateSource(s_pKeys);

    STerminalHooks Hooks;
    Hooks.m_OnScreenSetUp = OnScreenSetUp;
    Hooks.m_OnScreenGivingBack = OnScreenGivingBack;
    Hooks.m_OnInputRead = OnInputRead;
    Hooks.m_OnInputTaken = OnInputTaken;
    TerminalSetHooks(Hooks);
    return true;
}

const char* TerminalKeysDescribe()
{
    return s_pKeys ? s_pKeys->DescribeMode() : "none";
}
