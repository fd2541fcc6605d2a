#include "orv32/libs/DDrawMgr/DDSimd.h"

namespace
{
bool CpuHasAvx2()
{
#if DD_HAVE_SSE2
    __builtin_cpu_init(); // may run before the library's own start-up code
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// The start-up level: everything the processor offers.
struct StartUpLevel
{
    StartUpLevel() { DDSetSimdLevel(kSimdAvx2); }
};
} // namespace

bool g_bDDUseSimd = DD_HAVE_SSE2 != 0;
bool g_abDDUseAvx2[kKernelCount] = {};

void DDSetSimdLevel(int nLevel)
{
    g_bDDUseSimd = DD_HAVE_SSE2 && nLevel >= kSimdSse2;
    bool bAvx2 = g_bDDUseSimd && nLevel >= kSimdAvx2 && CpuHasAvx2();
    for (bool& b : g_abDDUseAvx2)
        b = bAvx2;
}

int DDOfferedSimdLevel()
{
    if (!DD_HAVE_SSE2)
        return kSimdPortable;
    return CpuHasAvx2() ? kSimdAvx2 : kSimdSse2;
}

namespace
{
// After the flags above are initialised (same file, later in it).
const StartUpLevel g_startUpLevel;
} // namespace
