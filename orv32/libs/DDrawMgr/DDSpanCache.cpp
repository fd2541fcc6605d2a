/*
 * Builds a page's run records in two passes over its rows, first counting words and then writing
 * headers and pixels, and keeps every built cache on one doubly linked list ordered by last use,
 * whose ends, byte total and copy counter all caches share. MakeRoom frees caches from the oldest
 * end to fit a new one inside the budget, stopping at the first one a copy read recently; the
 * counter advanced by CountCopy is the only clock. A cache holds bytes exactly while it is linked,
 * so Free unlinks only when m_nBytes is set.
 */
#include "orv32/libs/DDrawMgr/DDSpanCache.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// The key is compared with the whole 32-bit pixel, alpha byte included; alpha 0 is clear whether
// or not a key is set.
inline int KindOfPixel(DWORD p, bool bKeyed, DWORD dwKey)
{
    DWORD a = p >> 24;
    if (a == 0 || (bKeyed && p == dwKey))
        return DDSpanCache::kClear;
    return a == 255 ? DDSpanCache::kOpaque : DDSpanCache::kPartial;
}

// Walks the runs of one row: fn(skip, kind, first pixel, length) for every run that is not
// transparent, skip being the transparent pixels since the previous one.
template <typename Fn>
void ForEachRun(const DWORD* s, int nWidth, bool bKeyed, DWORD dwKey, Fn fn)
{
    // Consecutive runs differ in kind, so at most one clear run precedes a drawn one. For example,
    // a row of clear, clear, three opaque, one partial and two clear pixels gives calls (2,
    // opaque, 3) and (0, partial, 1), and the trailing clears give none.
    int x = 0, nSkip = 0;
    while (x < nWidth)
    {
        int nKind = KindOfPixel(s[x], bKeyed, dwKey);
        int x0 = x;
        while (x < nWidth && KindOfPixel(s[x], bKeyed, dwKey) == nKind)
            ++x;
        if (nKind == DDSpanCache::kClear)
        {
            nSkip = x - x0;
            continue;
        }
        fn(nSkip, nKind, s + x0, x - x0);
        nSkip = 0;
    }
}
} // namespace

DDSpanCache* DDSpanCache::s_pNewest = nullptr;
DDSpanCache* DDSpanCache::s_pOldest = nullptr;
size_t DDSpanCache::s_nBytesInUse = 0;
size_t DDSpanCache::s_nBudget = DDSpanCache::kDefaultBudget;
DWORD DDSpanCache::s_dwCopies = 0;

DDSpanCache::~DDSpanCache()
{
    Free();
}

// Each end pointer stands in for a missing neighbour: a cache with no newer one is the newest, so
// s_pNewest moves to its older neighbour, and likewise for s_pOldest.
void DDSpanCache::Unlink()
{
    (m_pNewer ? m_pNewer->m_pOlder : s_pNewest) = m_pOlder;
    (m_pOlder ? m_pOlder->m_pNewer : s_pOldest) = m_pNewer;
    m_pNewer = m_pOlder = nullptr;
}

void DDSpanCache::LinkNewest()
{
    m_pOlder = s_pNewest;
    m_pNewer = nullptr;
    (s_pNewest ? s_pNewest->m_pNewer : s_pOldest) = this;
    s_pNewest = this;
}

void DDSpanCache::Touch()
{
    // Expects a built, linked cache, since Unlink rewrites the list ends from the cache's own
    // links.
    m_dwLastUse = s_dwCopies;
    if (s_pNewest != this)
    {
        Unlink();
        LinkNewest();
    }
}

bool DDSpanCache::MayBuild() const
{
    // Unsigned subtraction keeps the distance right when s_dwCopies wraps past its largest value.
    return !m_bRefused || s_dwCopies - m_dwLastUse >= kRecentUses;
}

bool DDSpanCache::MakeRoom(size_t nBytes)
{
    // One that could never fit drops nothing.
    if (nBytes > s_nBudget)
        return false;
    while (s_nBytesInUse + nBytes > s_nBudget)
    {
        // The list is ordered by last use, so if the oldest was read recently, every other cache
        // was too, and nothing more may be dropped.
        if (!s_pOldest || s_dwCopies - s_pOldest->m_dwLastUse < kRecentUses)
            return false;
        s_pOldest->Free();
    }
    return true;
}

void DDSpanCache::Free()
{
    if (m_nBytes)
    {
        Unlink();
        s_nBytesInUse -= m_nBytes;
    }
    m_nBytes = 0;
    free(m_pStream);
    free(m_pRowStart);
    m_pStream = nullptr;
    m_pRowStart = nullptr;
}

bool DDSpanCache::Build(const DDPage& page, bool bKeyed, DWORD dwKey)
{
    // Any earlier records are dropped first, so a failed Build leaves the cache empty and Matches
    // false.
    Free();
    if (page.nWidth <= 0 || page.nHeight <= 0 || page.nWidth > kMaxSide || page.nHeight > kMaxSide)
        return false;
    // First count the words, then store the records.
    size_t nWords = 0;
    bool bPartial = false;
    for (int y = 0; y < page.nHeight; ++y)
        ForEachRun(page.pBits + (ptrdiff_t)y * page.nPitch, page.nWidth, bKeyed, dwKey,
                   [&](int, int nKind, const DWORD*, int n) {
                       // One header word plus one word per pixel of the run.
                       nWords += 1 + (size_t)n;
                       bPartial = bPartial || nKind == kPartial;
                   });
    // Row offsets are 32-bit words: a page of at most kMaxSide a side needs fewer.
    if (nWords > UINT32_MAX)
        return false;
    // Both blocks are charged: the stream with its padding and the height + 1 row offsets. For
    // example, 6 record words on a one-row page cost (6 + 8 + 1 + 1) * 4 = 64 bytes.
    const size_t nBytes = (nWords + kPadding + (size_t)page.nHeight + 1) * sizeof(DWORD);
    m_bRefused = !MakeRoom(nBytes);
    if (m_bRefused)
    {
        // A refusal stamps the copy count, so MayBuild holds off the next try for kRecentUses
        // copies.
        m_dwLastUse = s_dwCopies;
        return false;
    }
    m_pStream = (DWORD*)malloc((nWords + kPadding) * sizeof(DWORD));
    m_pRowStart = (DWORD*)malloc(((size_t)page.nHeight + 1) * sizeof(DWORD));
    if (!m_pStream || !m_pRowStart)
    {
        // m_nBytes is still 0 here, so Free releases the blocks without touching the list or the
        // byte total.
        Free();
        return false;
    }
    m_nBytes = nBytes;
    s_nBytesInUse += nBytes;
    LinkNewest();
    m_dwLastUse = s_dwCopies;
    DWORD* pOut = m_pStream;
    for (int y = 0; y < page.nHeight; ++y)
    {
        // The offset is taken before the row's records are written, so an all-clear row gets the
        // same offset as the next row and an empty range.
        m_pRowStart[y] = (DWORD)(pOut - m_pStream);
        ForEachRun(page.pBits + (ptrdiff_t)y * page.nPitch, page.nWidth, bKeyed, dwKey,
                   [&](int nSkip, int nKind, const DWORD* pFirst, int n) {
                       *pOut++ = (DWORD)nSkip | ((DWORD)n << kLengthShift) | ((DWORD)nKind << kKindShift);
                       memcpy(pOut, pFirst, (size_t)n * sizeof(DWORD));
                       pOut += n;
                   });
    }
    m_pRowStart[page.nHeight] = (DWORD)(pOut - m_pStream);
    // The zero words after the last record are the padding that reads past a run's end land in.
    memset(pOut, 0, kPadding * sizeof(DWORD));
    m_bKeyed = bKeyed;
    m_dwKey = dwKey;
    m_bPartial = bPartial;
    return true;
}
