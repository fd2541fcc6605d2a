/*
 * Steps a 64-bit linear congruential state; each number is its top 31 bits.
 */
#include "lib/ZorStd/CZorRandGen.h"

void CZorRandGen::Seed(DWORD dwSeed)
{
    m_qwState = kDefaultSeed ^ ((uint64_t)dwSeed << 16) ^ dwSeed;
}

INT CZorRandGen::Next()
{
    m_qwState = m_qwState * 6364136223846793005ULL + 1442695040888963407ULL;
    return (INT)(m_qwState >> 33);
}
