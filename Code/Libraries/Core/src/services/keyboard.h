// keyboard -- the polled keyboard: a snapshot of all 256 virtual-key codes per frame.
//
// Tick keeps the previous snapshot and takes a new one: handed in by the frame's key path, or read
// from the live key source. The queries answer from the two snapshots and never call the platform,
// so every query within a frame agrees. A signal is a virtual-key code from 0 to 255 (mouse-button
// codes included; the names are in virtualkeys.h); a larger one is reported and reads as false.
// Edges work on frame granularity: a press that starts and ends between two ticks is never seen.
#pragma once

#include "platformkeys.h"

// An input device the game can poll once per frame. Devices are never deleted through this
// interface, which is why it has no virtual destructor.
class IInputDevice
{
public:
    virtual void  Tick(float DeltaTime) = 0;                     // takes this frame's state
    virtual bool  IsHigh(unsigned Signal) = 0;                   // the signal is on
    virtual bool  IsLow(unsigned Signal) = 0;                    // the signal is off
    // the signal turned on at the latest tick
    virtual bool  OnRise(unsigned Signal) = 0;
    // the signal turned off at the latest tick
    virtual bool  OnFall(unsigned Signal) = 0;
    virtual float GetAnalog(unsigned Signal) = 0;                // the signal's analog value
    // the change of the analog value at the latest tick
    virtual float GetAnalogDelta(unsigned Signal) = 0;
    virtual void  SetAnalog(unsigned Signal, float Value) = 0;   // sets an analog output

protected:
    constexpr IInputDevice() {}
};

class Keyboard : public IInputDevice
{
public:
    static const unsigned kNumSignals = kNumVirtualKeys;

    // Both snapshots all up; constant-initialised, so a global keyboard works before any code runs.
    constexpr Keyboard() : m_CurrentState{}, m_PreviousState{} {}

    // takes the live key source's snapshot; the time is unused
    void  Tick(float DeltaTime) override;
    // takes this snapshot as the new state; the time is unused
    void  Tick(float DeltaTime, const SKeySnapshot& Keys);
    bool  IsHigh(unsigned Signal) override;        // down at the latest tick
    bool  IsLow(unsigned Signal) override;         // up at the latest tick
    bool  OnRise(unsigned Signal) override;        // down at the latest tick, up at the one before
    bool  OnFall(unsigned Signal) override;        // up at the latest tick, down at the one before
    float GetAnalog(unsigned) override { return 0.0f; }        // a keyboard has no analog signals
    float GetAnalogDelta(unsigned) override { return 0.0f; }   // a keyboard has no analog signals
    void  SetAnalog(unsigned, float) override {}               // a keyboard has no analog outputs

    bool m_CurrentState[kNumSignals];    // down at the latest tick, by virtual-key code
    bool m_PreviousState[kNumSignals];   // m_CurrentState before the latest tick
};
