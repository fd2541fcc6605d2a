// The built-in generator is a CZorRandGen: small, fast and reproducible from its seed on
// every host.
#include "lib/ZorStd/ZorRand.h"

#include "lib/ZorStd/CZorRandGen.h"
#include "platform/WinThreads.h"

namespace
{
const DWORD kFullSpan = 0xFFFFFFFFu;
const uint64_t kMaxDraw = 0x7FFFFFFFu;

CZorRandGen g_builtInRand;
ZorRandSourceFn g_pfnRandSource = nullptr;
} // namespace

void ZorRandSeed(DWORD dwSeed)
{
    THREAD_ASSERT_MAIN();
    g_builtInRand.Seed(dwSeed);
}

void ZorSetRandSource(ZorRandSourceFn pfnSource)
{
    THREAD_ASSERT_MAIN();
    g_pfnRandSource = pfnSource;
}

INT ZorRand()
{
    THREAD_ASSERT_MAIN();
    INT nValue = g_pfnRandSource ? g_pfnRandSource() : g_builtInRand.Next();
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
