// platformtimer -- a monotonic high-resolution counter with a known frequency.
#pragma once
#include <cstdint>

uint64_t PlatformTimerFrequency();   // counts per second of PlatformTimerCounter
uint64_t PlatformTimerCounter();     // monotonic count since an arbitrary start
