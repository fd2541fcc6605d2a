// A pseudo-random generator of one owner's own: a 64-bit linear congruential generator
// whose upper bits give 31-bit numbers, reproducible from its seed on every host. The
// process-wide generator of ZorRand.h is one of these; an object that draws numbers off
// the main thread (the server-host choosers) keeps its own instead. Not locked: the owner
// guards it.
#pragma once

#include "platform/WinTypes.h"

class CZorRandGen
{
public:
    // Constant-initialised, so a global generator is ready before any constructor runs.
    constexpr CZorRandGen() : m_qwState(kDefaultSeed) {}

    // Restarts the sequence from the seed; equal seeds give equal sequences.
    void Seed(DWORD dwSeed);
    // One number from 0 to 0x7FFFFFFF.
    INT Next();

private:
    static constexpr uint64_t kDefaultSeed = 0x2545F4914F6CDD1DULL;

    uint64_t m_qwState;
};
