// randomgenerator -- the process-wide Mersenne Twister (MT19937, 1998 seeding) behind every random
// choice of the engine and the game.
//
// Draws are unsigned 32-bit words reduced by an unsigned remainder; floats come from 10000001
// equally spaced steps, so both ends of a range can come out exactly. A generator that has never
// been seeded seeds itself with 4357 on its first draw. Single-threaded; nothing allocates.
#pragma once

#include "matrix.h"

#include <cstdint>

class RandomGenerator
{
public:
    static const uint32_t kStateSize = 624;         // words of state
    static const uint32_t kUnseeded = 625;          // read position of a generator never seeded
    static const uint32_t kDefaultSeed = 4357;      // seed taken by a draw before any Seed

    // fills the state from the seed; the next draw refreshes it first
    void Seed(uint32_t SeedValue);
    // 0 to Range - 1; Range must be at least 1 (0 is reported and yields 0)
    uint32_t DrawUInt(uint32_t Range);

private:
    void Refresh();                                 // the MT19937 twist over all 624 words

    uint32_t m_State[kStateSize] = {};
    uint32_t m_Index = kUnseeded;                   // next word to read; kStateSize when used up
};

void SeedRandom(uint32_t Seed);                     // seeds the process-wide generator
uint32_t RandomUInt(uint32_t Range);                // process-wide draw from 0 to Range - 1
float RandomFloat(float Lo, float Hi);              // Lo to Hi inclusive in 10000001 equal steps
// a point of the box between the corners; draws z, then y, then x
Vector RandomVector(const Vector& Lo, const Vector& Hi);
