// platformtimer -- a monotonic high-resolution counter with a known frequency.
#pragma once
#include <cstdint>

uint64_t PlatformTimerFrequency();   // counts per second of PlatformTimerCounter
uint64_t PlatformTimerCounter();     // monotonic count since an arbitrary start

// A count, or a number of counts, in whole microseconds.
inline uint64_t PlatformTimerToMicroseconds(uint64_t Counts)
{
    const uint64_t Frequency = PlatformTimerFrequency();
    return Frequency >= 1000000 ? Counts / (Frequency / 1000000) : Counts * (1000000 / Frequency);
}

// A count, or a number of counts, in nanoseconds (exact for a frequency that divides 10^9).
inline uint64_t PlatformTimerToNanoseconds(uint64_t Counts)
{
    return Counts * (1000000000ull / PlatformTimerFrequency());
}
