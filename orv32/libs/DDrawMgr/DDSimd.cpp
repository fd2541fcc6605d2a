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
} // namespace

bool g_bDDUseSimd = DD_HAVE_SSE2 != 0;
bool g_bDDUseAvx2 = CpuHasAvx2();

void DDSetSimdLevel(int nLevel)
{
    g_bDDUseSimd = DD_HAVE_SSE2 && nLevel >= kSimdSse2;
    g_bDDUseAvx2 = g_bDDUseSimd && nLevel >= kSimdAvx2 && CpuHasAvx2();
}

int DDOfferedSimdLevel()
{
    if (!DD_HAVE_SSE2)
        return kSimdPortable;
    return CpuHasAvx2() ? kSimdAvx2 : kSimdSse2;
}
