// terminalinput -- the terminal's key input as the terminal sees it: what it is told when the
// screen comes and goes and when the assertion box has read the input in its place.
//
// The terminal holds one (TerminalSetInput); the key input sends its own bytes with TerminalWrite.
// Every operation but OnScreenGivingBack runs on the game's thread.
#pragma once

class ITerminalInput
{
public:
    // the screen was set up again after a stop (heard at the next present): push the keyboard
    // protocol again, all keys up
    virtual void OnScreenSetUp() = 0;
    // before every give-back, inside signal handlers too, so write(Fd) only: pop the protocol
    virtual void OnScreenGivingBack(int Fd) = 0;
    // bytes the assertion box read in the key input's place (terminal replies among them)
    virtual void OnInputRead(const unsigned char* pBytes, unsigned Count) = 0;
    // the assertion box is answered: key releases may have been missed
    virtual void OnInputTaken() = 0;

protected:
    ~ITerminalInput() {}
};
