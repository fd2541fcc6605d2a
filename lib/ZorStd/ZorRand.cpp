// The built-in generator is a 64-bit linear congruential generator whose upper bits give
// 31-bit results; it is small, fast and reproducible from its seed on every host.
#include "lib/ZorStd/ZorRand.h"

#include "platform/WinThreads.h"

namespace
{
const uint64_t kDefaultSeed = 0x2545F4914F6CDD1DULL;
const DWORD kFullSpan = 0xFFFFFFFFu;
const uint64_t kMaxDraw = 0x7FFFFFFFu;

uint64_t g_qwRandState = kDefaultSeed;
ZorRandSourceFn g_pfnRandSource = nullptr;

INT BuiltInRand()
{
    g_qwRandState = g_qwRandState * 6364136223846793005ULL + 1442695040888963407ULL;
    return (INT)(g_qwRandState >> 33);
}
} // namespace

void ZorRandSeed(DWORD dwSeed)
{
    THREAD_ASSERT_MAIN();
    g_qwRandState = kDefaultSeed ^ ((uint64_t)dwSeed << 16) ^ dwSeed;
}

void ZorSetRandSource(ZorRandSourceFn pfnSource)
{
    THREAD_ASSERT_MAIN();
    g_pfnRandSource = pfnSource;
}

INT ZorRand()
{
    THREAD_ASSERT_MAIN();
    INT nValue = g_pfnRandSource ? g_pfnRandSource() : BuiltInRand();
    return (INT)((DWORD)nValue & 0x7FFFFFFFu);
}

INT RandInRange(INT nLow, INT nHigh)
{
    DWORD dwSpan = (DWORD)nHigh - (DWORD)nLow;
    if (dwSpan == kFullSpan)
    {
        // The whole 32-bit range gives only its two ends: odd draws the low, even the high.
        return (ZorRand() & 1) ? nLow : nHigh;
    }
    if (nHigh >= nLow && dwSpan >= 0x80000000u)
    {
        // Wider than one draw: spread the draw over the span so both ends stay reachable.
        uint64_t qwOffset = (uint64_t)ZorRand() * dwSpan / kMaxDraw;
        return (INT)((DWORD)nLow + (DWORD)qwOffset);
    }

    // One draw, reduced with the span plus one as a signed divisor. Reversed bounds thus
    // keep their long-standing result (a wrapped span becomes a small negative divisor).
    INT nOffset = ZorRand() % (INT)(dwSpan + 1);
    return (INT)((DWORD)nLow + (DWORD)nOffset);
}

bool RandPercent(INT nPercent)
{
    return (ZorRand() % 100) < nPercent;
}
