#include "orv32/libs/DDrawMgr/DDSimd.h"

#include "orv32/libs/DDrawMgr/DDPixelOps.h"
#include "orv32/libs/DDrawMgr/DDRowKernels.h"
#include "orv32/libs/DDrawMgr/DDSpanCache.h"

#include <chrono>
#include <vector>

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

bool g_bLevelSet = false; // a caller chose the level
bool g_bMeasured = false;

// Sample work of one kernel family, on rows the size of the game's sprites and pages.
class KernelSample
{
public:
    KernelSample()
        : m_src(kW * kH), m_dst(kW * kH), m_plane(kW)
    {
        for (int i = 0; i < kW * kH; ++i)
        {
            DWORD v = (DWORD)i * 2654435761u;
            m_src[i] = 0xFF000000 | (v >> 8);
            m_dst[i] = (v & 0xFFFFFF7F) | 0x80; // destination alpha not 255: the merge path
        }
        for (int i = 0; i < kW; ++i)
            m_plane[i] = (BYTE)(i * 7);
        m_opaque.Build({m_src.data(), kW, kH, kW}, false, 0);
        std::vector<DWORD> half(m_src);
        for (DWORD& p : half)
            p = (p & 0x00FFFFFF) | 0x80000000;
        m_half.swap(half);
        m_partial.Build({m_half.data(), kW, kH, kW}, false, 0);
    }

    void Run(int nKernel)
    {
        DDPage dst = {m_dst.data(), kW, kH, kW};
        DDRect rc = {0, 0, kW, kH};
        switch (nKernel)
        {
        case kKernelMerge:
            DDCopyKeyed(dst, 0, 0, {m_src.data(), kW, kH, kW}, rc, 0, false, false, &m_opaque);
            break;
        case kKernelBlend:
            DDCopyKeyed(dst, 0, 0, {m_half.data(), kW, kH, kW}, rc, 0, false, false, &m_partial);
            break;
        case kKernelStore:
            DDCopyKeyed(dst, 0, 0, {m_src.data(), kW, kH, kW}, rc, 0, false, false, &m_opaque, true);
            break;
        case kKernelPlane:
            for (int y = 0; y < kH; ++y)
                DDBlendPlaneRow32((BYTE*)&m_dst[y * kW], (const BYTE*)&m_src[y * kW], m_plane.data(), kW, 200,
                                  nullptr);
            break;
        default:
            for (int y = 0; y < kH; ++y)
                DDTranslucentRow32((BYTE*)&m_dst[y * kW], (const BYTE*)&m_src[y * kW], kW, 129, 127, false, 0,
                                   true);
            break;
        }
    }

private:
    static const int kW = 256, kH = 32;
    std::vector<DWORD> m_src, m_dst, m_half;
    std::vector<BYTE> m_plane;
    DDSpanCache m_opaque, m_partial;
};

// The shortest of several timed runs, in nanoseconds.
long long Shortest(KernelSample& sample, int nKernel)
{
    long long best = -1;
    for (int i = 0; i < 3; ++i)
    {
        auto t0 = std::chrono::steady_clock::now();
        sample.Run(nKernel);
        long long ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
        if (best < 0 || ns < best)
            best = ns;
    }
    return best;
}
} // namespace

bool g_bDDUseSimd = DD_HAVE_SSE2 != 0;
bool g_abDDUseAvx2[kKernelCount] = {};

void DDSetSimdLevel(int nLevel)
{
    g_bLevelSet = true;
    g_bDDUseSimd = DD_HAVE_SSE2 && nLevel >= kSimdSse2;
    bool bAvx2 = g_bDDUseSimd && nLevel >= kSimdAvx2 && CpuHasAvx2();
    for (bool& b : g_abDDUseAvx2)
        b = bAvx2;
}

void DDPickSimdByMeasurement()
{
    if (g_bLevelSet || g_bMeasured || !g_bDDUseSimd || !CpuHasAvx2())
        return;
    g_bMeasured = true;
    KernelSample sample;
    for (int k = 0; k < kKernelCount; ++k)
    {
        // Interleaved, so that a change of clock speed or load touches both forms alike.
        long long nAvx2 = -1, nSse2 = -1;
        for (int round = 0; round < 4; ++round)
        {
            g_abDDUseAvx2[k] = true;
            long long a = Shortest(sample, k);
            g_abDDUseAvx2[k] = false;
            long long b = Shortest(sample, k);
            if (nAvx2 < 0 || a < nAvx2)
                nAvx2 = a;
            if (nSse2 < 0 || b < nSse2)
                nSse2 = b;
        }
        g_abDDUseAvx2[k] = nAvx2 < nSse2;
    }
}

int DDOfferedSimdLevel()
{
    if (!DD_HAVE_SSE2)
        return kSimdPortable;
    return CpuHasAvx2() ? kSimdAvx2 : kSimdSse2;
}
