// terminalkeys -- the terminal's key source, tied to the screen's set-up, give-back and resume.
#include "terminalkeys.h"

#include "keyinputprotocol.h"
#include "keysource.h"
#include "terminal.h"
#include "writeall.h"

// The key source as the terminal's input: its bytes go out behind any pending frame.
class TerminalKeySource : public KeySource, public ITerminalInput
{
public:
    explicit TerminalKeySource(int Fd) : KeySource(Fd, ReadKeyInputSettings()) {}

    void OnScreenSetUp() override
    {
        OnScreenEntered();
    }

    // Runs inside signal handlers too: WriteAll (write() only) and nothing else.
    void OnScreenGivingBack(int Fd) override
    {
        if (IsWin32ModeOn())
        {
            WriteAll(Fd, kWin32InputModeOff, sizeof(kWin32InputModeOff) - 1);
            NoteWin32ModeOff();
        }
        if (!IsProtocolPushed())
            return;
        WriteAll(Fd, kKeyProtocolPop, sizeof(kKeyProtocolPop) - 1);
        NoteProtocolPopped();
    }

    // What the box read still reaches the key source: terminal replies among it matter.
    void OnInputRead(const unsigned char* pBytes, unsigned Count) override
    {
        FeedBytes(pBytes, Count);
    }

    void OnInputTaken() override
    {
        ReleaseAllKeys();
    }

protected:
    void Send(const char* pBytes, unsigned Length) override
    {
        TerminalWrite(pBytes, Length);
    }
};

static TerminalKeySource* s_pKeys = nullptr;

bool TerminalKeysStart()
{
    const int Fd = TerminalInputDescriptor();
    if (Fd < 0)
        return false;
    // Never destroyed: the give-back at exit still asks it whether the protocol is pushed.
    if (!s_pKeys)
        s_pKeys = new TerminalKeySource(Fd);
    s_pKeys->StartDetection();
    s_pKeys->OnScreenEntered();
    SetKeyStateSource(s_pKeys);
    TerminalSetInput(s_pKeys);
    return true;
}

const char* TerminalKeysDescribe()
{
    return s_pKeys ? s_pKeys->DescribeMode() : "none";
}

bool TerminalKeysAreExact()
{
    return s_pKeys && s_pKeys->IsExact();
}
