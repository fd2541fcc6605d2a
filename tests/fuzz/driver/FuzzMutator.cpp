#include "tests/fuzz/driver/FuzzMutator.h"

#include <algorithm>
#include <cstring>

uint64_t CFuzzRand::Next()
{
    uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t FuzzHash(const void* pData, size_t nSize, uint64_t nBasis)
{
    const uint8_t* p = (const uint8_t*)pData;
    uint64_t h = nBasis;
    for (size_t n = 0; n < nSize; ++n)
        h = (h ^ p[n]) * 1099511628211ull;
    return h;
}

namespace
{
// Values that sit on the edges readers check: zero, one, signs, byte and word limits.
const uint32_t kEdgeValues[] = {0,          1,          2,          0x7F,       0x80,       0xFF,
                                0x100,      0x7FFF,     0x8000,     0xFFFF,     0x10000,    0x7FFFFFFF,
                                0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x40000000, 0x1000,     16,
                                32,         64,         255 * 255,  0x01000000, 0xFFFFFF00, 0x00FFFFFF};

void PutWord(std::vector<uint8_t>& data, size_t nAt, uint32_t dw, size_t nBytes, bool bBig)
{
    for (size_t n = 0; n < nBytes && nAt + n < data.size(); ++n)
    {
        size_t nShift = bBig ? (nBytes - 1 - n) * 8 : n * 8;
        data[nAt + n] = (uint8_t)(dw >> nShift);
    }
}

void MutateOnce(std::vector<uint8_t>& data, const std::vector<uint8_t>& partner, CFuzzRand& rand)
{
    const size_t nSize = data.size();
    switch (rand.Below(10))
    {
    case 0: // flip one bit
        if (nSize)
            data[rand.Below(nSize)] ^= (uint8_t)(1u << rand.Below(8));
        break;
    case 1: // a random byte
        if (nSize)
            data[rand.Below(nSize)] = (uint8_t)rand.Next();
        break;
    case 2: // an edge value as a byte, 16-bit or 32-bit word, either byte order
    case 3:
        if (nSize)
        {
            static const size_t anBytes[] = {1, 2, 4};
            uint32_t dw = kEdgeValues[rand.Below(sizeof(kEdgeValues) / sizeof(kEdgeValues[0]))];
            if (rand.Below(4) == 0)
                dw = (uint32_t)nSize + (uint32_t)rand.Below(9) - 4; // near the input's size
            PutWord(data, rand.Below(nSize), dw, anBytes[rand.Below(3)], rand.Below(4) == 0);
        }
        break;
    case 4: // add or subtract a little from a byte (counts and lengths off by a few)
        if (nSize)
            data[rand.Below(nSize)] += (uint8_t)(rand.Below(33) - 16);
        break;
    case 5: // cut the end off
        if (nSize)
            data.resize(rand.Below(nSize));
        break;
    case 6: // insert random bytes or a run of one byte
        if (nSize < kFuzzMaxMutatedSize)
        {
            size_t nAt = rand.Below(nSize + 1);
            size_t nCount = 1 + rand.Below(rand.Below(4) == 0 ? 256 : 8);
            std::vector<uint8_t> add(nCount, (uint8_t)rand.Next());
            if (rand.Below(2))
                for (uint8_t& b : add)
                    b = (uint8_t)rand.Next();
            data.insert(data.begin() + (std::ptrdiff_t)nAt, add.begin(), add.end());
        }
        break;
    case 7: // erase a range
        if (nSize)
        {
            size_t nAt = rand.Below(nSize);
            size_t nCount = 1 + rand.Below(std::min<size_t>(nSize - nAt, 64));
            data.erase(data.begin() + (std::ptrdiff_t)nAt, data.begin() + (std::ptrdiff_t)(nAt + nCount));
        }
        break;
    case 8: // copy a range over another place, or repeat it
        if (nSize > 1)
        {
            size_t nFrom = rand.Below(nSize);
            size_t nCount = 1 + rand.Below(std::min<size_t>(nSize - nFrom, 128));
            std::vector<uint8_t> piece(data.begin() + (std::ptrdiff_t)nFrom,
                                       data.begin() + (std::ptrdiff_t)(nFrom + nCount));
            size_t nTo = rand.Below(nSize);
            if (rand.Below(2) && nSize + nCount <= kFuzzMaxMutatedSize)
                data.insert(data.begin() + (std::ptrdiff_t)nTo, piece.begin(), piece.end());
            else
                for (size_t n = 0; n < nCount && nTo + n < nSize; ++n)
                    data[nTo + n] = piece[n];
        }
        break;
    default: // splice: this input's head, the partner's tail
        if (!partner.empty())
        {
            size_t nHead = rand.Below(nSize + 1);
            size_t nTail = rand.Below(partner.size());
            data.resize(nHead);
            data.insert(data.end(), partner.begin() + (std::ptrdiff_t)nTail, partner.end());
            if (data.size() > kFuzzMaxMutatedSize)
                data.resize(kFuzzMaxMutatedSize);
        }
        break;
    }
}
} // namespace

void FuzzMutate(std::vector<uint8_t>& data, const std::vector<uint8_t>& partner, CFuzzRand& rand)
{
    size_t nEdits = 1 + rand.Below(4);
    for (size_t n = 0; n < nEdits; ++n)
        MutateOnce(data, partner, rand);
}
