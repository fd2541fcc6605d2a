#include "orv32/libs/DDrawMgr/DDSpanCache.h"

#include <cstdlib>

namespace
{
inline int KindOf(DWORD p, bool bKeyed, DWORD dwKey)
{
    DWORD a = p >> 24;
    if (a == 0 || (bKeyed && p == dwKey))
        return DDSpanCache::kClear;
    return a == 255 ? DDSpanCache::kOpaque : DDSpanCache::kPartial;
}
} // namespace

DDSpanCache::~DDSpanCache()
{
    Free();
}

void DDSpanCache::Free()
{
    free(m_pRuns);
    free(m_pRowStart);
    m_pRuns = nullptr;
    m_pRowStart = nullptr;
}

bool DDSpanCache::Build(const DDPage& page, bool bKeyed, DWORD dwKey)
{
    Free();
    if (page.nWidth <= 0 || page.nHeight <= 0)
        return false;
    // First count the runs, then store them.
    size_t nRuns = 0;
    for (int y = 0; y < page.nHeight; ++y)
    {
        const DWORD* s = page.pBits + (ptrdiff_t)y * page.nPitch;
        int nKind = -1;
        for (int x = 0; x < page.nWidth; ++x)
        {
            int k = KindOf(s[x], bKeyed, dwKey);
            nRuns += k != nKind;
            nKind = k;
        }
    }
    m_pRuns = (DWORD*)malloc(nRuns * sizeof(DWORD));
    m_pRowStart = (DWORD*)malloc(((size_t)page.nHeight + 1) * sizeof(DWORD));
    if (!m_pRuns || !m_pRowStart)
    {
        Free();
        return false;
    }
    DWORD n = 0;
    m_bPartial = false;
    for (int y = 0; y < page.nHeight; ++y)
    {
        m_pRowStart[y] = n;
        const DWORD* s = page.pBits + (ptrdiff_t)y * page.nPitch;
        int x = 0;
        while (x < page.nWidth)
        {
            int k = KindOf(s[x], bKeyed, dwKey);
            int x0 = x;
            while (x < page.nWidth && KindOf(s[x], bKeyed, dwKey) == k)
                ++x;
            m_pRuns[n++] = ((DWORD)k << kKindShift) | (DWORD)(x - x0);
            m_bPartial = m_bPartial || k == kPartial;
        }
    }
    m_pRowStart[page.nHeight] = n;
    m_bKeyed = bKeyed;
    m_dwKey = dwKey;
    return true;
}
