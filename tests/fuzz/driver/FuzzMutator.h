// Seeded mutations for the fuzz replay driver: the same seed, input and partner always give
// the same bytes, so a replay failure in CI reproduces anywhere with the printed seed.
// Plain functions over std::vector; no state beyond the generator passed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// splitmix64: small, fast, and good enough to pick offsets and values.
class CFuzzRand
{
public:
    explicit CFuzzRand(uint64_t nSeed) : m_nState(nSeed) {}
    uint64_t Next();
    // A value in [0, nBound); 0 for a bound of 0.
    size_t Below(size_t nBound) { return nBound ? (size_t)(Next() % nBound) : 0; }

private:
    uint64_t m_nState;
};

// Inputs never grow past this many bytes through mutation.
const size_t kFuzzMaxMutatedSize = 1 << 20;

// Applies one to four edits to data: bit flips, bytes and 16/32-bit words set to values that
// sit on boundaries, random bytes, truncation, insertion, erasure, duplication of a range,
// and a splice with the partner (any other corpus file; may be empty).
void FuzzMutate(std::vector<uint8_t>& data, const std::vector<uint8_t>& partner, CFuzzRand& rand);

// A stable 64-bit hash of bytes (FNV-1a), to seed each file's mutations independently of
// the order the files are listed in.
uint64_t FuzzHash(const void* pData, size_t nSize, uint64_t nBasis = 14695981039346656037ull);
