#include "orv32/libs/DDrawMgr/DDPixelOps.h"

#include "orv32/libs/DDrawMgr/DDSimd.h"
#include "orv32/libs/DDrawMgr/DDSpanCache.h"

#include <cstdint>
#include <cstring>

#if DD_HAVE_SSE2
#include <immintrin.h>
#endif

namespace
{
inline DWORD* Row(const DDPage& page, int y)
{
    return page.pBits + (ptrdiff_t)y * page.nPitch;
}

// The nearest source pixel under the centre of each destination pixel, when nTo pixels
// stand for nFrom: floor((2i + 1) * nFrom / (2 * nTo)) for i = 0, 1, ... in turn, kept as
// quotient and remainder so that a step costs no division.
class NearestStep
{
public:
    NearestStep(int nFrom, int nTo)
        : m_qwDen(2LL * nTo), m_q(nFrom / m_qwDen), m_r(nFrom % m_qwDen),
          m_stepQ(2LL * nFrom / m_qwDen), m_stepR(2LL * nFrom % m_qwDen)
    {
    }
    int Get() const { return (int)m_q; }
    void Next()
    {
        m_q += m_stepQ;
        m_r += m_stepR;
        if (m_r >= m_qwDen)
        {
            m_r -= m_qwDen;
            ++m_q;
        }
    }

private:
    long long m_qwDen, m_q, m_r, m_stepQ, m_stepR;
};

// Blends s over d with alpha a (1..254): the colour by a, the alpha as a + d's alpha
// (255 - a) / 255, so that an opaque page stays opaque and a clear one takes a.
inline DWORD BlendAll(DWORD s, DWORD d, DWORD a)
{
    DWORD r = DDBlendChannel((s >> 16) & 0xFF, (d >> 16) & 0xFF, a);
    DWORD g = DDBlendChannel((s >> 8) & 0xFF, (d >> 8) & 0xFF, a);
    DWORD b = DDBlendChannel(s & 0xFF, d & 0xFF, a);
    DWORD na = DDBlendChannel(255, d >> 24, a);
    return (na << 24) | (r << 16) | (g << 8) | b;
}

// Blends the colour of s over d with alpha a (1..254); d's alpha stays.
inline DWORD BlendColour(DWORD s, DWORD d, DWORD a)
{
    DWORD r = DDBlendChannel((s >> 16) & 0xFF, (d >> 16) & 0xFF, a);
    DWORD g = DDBlendChannel((s >> 8) & 0xFF, (d >> 8) & 0xFF, a);
    DWORD b = DDBlendChannel(s & 0xFF, d & 0xFF, a);
    return (d & 0xFF000000) | (r << 16) | (g << 8) | b;
}
// One row of a keyed or alpha copy at its own size: alpha 0 and key pixels leave the
// destination, opaque pixels (not the key) replace its colour (and with bAllBytes its
// alpha), the others blend by their alpha.
template <bool bAllBytes>
inline void CopyPixelByAlpha(DWORD* d, DWORD p, bool bKeyed, DWORD dwKey)
{
    DWORD pa = p >> 24;
    if (pa == 0 || (bKeyed && p == dwKey))
        return;
    if (pa == 255)
        *d = bAllBytes ? p : (*d & 0xFF000000) | (p & 0x00FFFFFF);
    else
        *d = bAllBytes ? BlendAll(p, *d, pa) : BlendColour(p, *d, pa);
}

template <bool bAllBytes>
void CopyRowPortable(DWORD* d, const DWORD* s, int w, bool bKeyed, DWORD dwKey)
{
    for (int x = 0; x < w; ++x)
        CopyPixelByAlpha<bAllBytes>(d + x, s[x], bKeyed, dwKey);
}

// A source pixel's alpha scaled by a constant alpha (0..255), rounded: (a * c + 127) / 255.
inline DWORD ScaleAlpha(DWORD a, DWORD nConst)
{
    return (a * nConst + 127) / 255;
}

// One row of a copy at its own size under a constant alpha: as CopyRowPortable<true> with
// each source alpha first scaled by nConst (key pixels compared before the scaling).
void CopyRowScaledPortable(DWORD* d, const DWORD* s, int w, bool bKeyed, DWORD dwKey, DWORD nConst)
{
    for (int x = 0; x < w; ++x)
    {
        DWORD p = s[x];
        if (bKeyed && p == dwKey)
            continue;
        CopyPixelByAlpha<true>(d + x, (p & 0x00FFFFFF) | (ScaleAlpha(p >> 24, nConst) << 24), false, 0);
    }
}

#if DD_HAVE_SSE2
// Four pixels of s blended over d by their own alphas, channel by channel as
// DDBlendChannel does; without bAllBytes d keeps its alpha.
template <bool bAllBytes>
inline __m128i BlendQuad(__m128i dv, __m128i sv)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i k255 = _mm_set1_epi16(255), k128 = _mm_set1_epi16(128);
    __m128i sLo = _mm_unpacklo_epi8(sv, zero), sHi = _mm_unpackhi_epi8(sv, zero);
    __m128i dLo = _mm_unpacklo_epi8(dv, zero), dHi = _mm_unpackhi_epi8(dv, zero);
    __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF);
    __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF);
    if (bAllBytes)
    {
        // The alpha lane mixes 255 by a: a + d (255 - a) / 255.
        __m128i sOver = _mm_or_si128(sv, _mm_set1_epi32((int)0xFF000000));
        sLo = _mm_unpacklo_epi8(sOver, zero);
        sHi = _mm_unpackhi_epi8(sOver, zero);
    }
    __m128i tLo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(k255, aLo))), k128);
    __m128i tHi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(k255, aHi))), k128);
    tLo = _mm_srli_epi16(_mm_add_epi16(tLo, _mm_srli_epi16(tLo, 8)), 8);
    tHi = _mm_srli_epi16(_mm_add_epi16(tHi, _mm_srli_epi16(tHi, 8)), 8);
    __m128i r = _mm_packus_epi16(tLo, tHi);
    if (!bAllBytes)
    {
        const __m128i kAlpha = _mm_set1_epi32((int)0xFF000000);
        r = _mm_or_si128(_mm_andnot_si128(kAlpha, r), _mm_and_si128(kAlpha, dv));
    }
    return r;
}

inline __m128i Select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Four pixels at a time without a branch per pixel; quads without a partly transparent
// pixel skip the blend.
// With bScaled every source alpha is first scaled by nConst as ScaleAlpha does (key
// pixels compared before the scaling); only with bAllBytes.
template <bool bAllBytes, bool bScaled = false>
void CopyRowSse2(DWORD* d, const DWORD* s, int w, bool bKeyed, DWORD dwKey, DWORD nConst = 255)
{
    static_assert(bAllBytes || !bScaled, "a scaled copy blends all four bytes");
    const __m128i zero = _mm_setzero_si128();
    const __m128i kAlpha = _mm_set1_epi32((int)0xFF000000);
    const __m128i vReplace = _mm_set1_epi32(bAllBytes ? -1 : 0x00FFFFFF);
    const __m128i vKey = _mm_set1_epi32((int)dwKey);
    const __m128i vConst = _mm_set1_epi32((int)nConst), k127 = _mm_set1_epi32(127), k1 = _mm_set1_epi32(1);
    int x = 0;
    for (; x + 4 <= w; x += 4)
    {
        __m128i sv = _mm_loadu_si128((const __m128i*)(s + x));
        __m128i keyed = bKeyed ? _mm_cmpeq_epi32(sv, vKey) : zero;
        if (bScaled)
        {
            // t = a * c + 127 stays below 65,536, so the 16-bit multiply is exact, and
            // t / 255 is (t + 1 + (t >> 8)) >> 8 over that range.
            __m128i t = _mm_add_epi32(_mm_mullo_epi16(_mm_srli_epi32(sv, 24), vConst), k127);
            __m128i a = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(t, k1), _mm_srli_epi32(t, 8)), 8);
            sv = _mm_or_si128(_mm_andnot_si128(kAlpha, sv), _mm_slli_epi32(a, 24));
        }
        __m128i sa = _mm_and_si128(sv, kAlpha);
        __m128i clear = _mm_or_si128(_mm_cmpeq_epi32(sa, zero), keyed);
        if (_mm_movemask_epi8(clear) == 0xFFFF)
            continue;
        __m128i dv = _mm_loadu_si128((const __m128i*)(d + x));
        __m128i opaque = _mm_andnot_si128(clear, _mm_cmpeq_epi32(sa, kAlpha));
        __m128i partial = _mm_andnot_si128(_mm_or_si128(clear, opaque), _mm_set1_epi32(-1));
        if (_mm_movemask_epi8(partial) != 0)
            dv = Select(partial, BlendQuad<bAllBytes>(dv, sv), dv);
        dv = Select(_mm_and_si128(opaque, vReplace), sv, dv);
        _mm_storeu_si128((__m128i*)(d + x), dv);
    }
    if (bScaled)
        CopyRowScaledPortable(d + x, s + x, w - x, bKeyed, dwKey, nConst);
    else
        CopyRowPortable<bAllBytes>(d + x, s + x, w - x, bKeyed, dwKey);
}
#endif

template <bool bAllBytes>
void CopyRowByAlpha(DWORD* d, const DWORD* s, int w, bool bKeyed, DWORD dwKey)
{
#if DD_HAVE_SSE2
    if (DDUseSimd())
    {
        CopyRowSse2<bAllBytes>(d, s, w, bKeyed, dwKey);
        return;
    }
#endif
    CopyRowPortable<bAllBytes>(d, s, w, bKeyed, dwKey);
}

// One row at its own size under a constant alpha below 255 (CopyRowScaledPortable).
void CopyRowByScaledAlpha(DWORD* d, const DWORD* s, int w, bool bKeyed, DWORD dwKey, DWORD nConst)
{
#if DD_HAVE_SSE2
    if (DDUseSimd())
    {
        CopyRowSse2<true, true>(d, s, w, bKeyed, dwKey, nConst);
        return;
    }
#endif
    CopyRowScaledPortable(d, s, w, bKeyed, dwKey, nConst);
}

#if DD_HAVE_SSE2
// The colour merge of opaque runs eight pixels at a time where the processor has AVX2;
// returns how many pixels it did.
__attribute__((target("avx2"))) int MergeColourAvx2(DWORD* d, const DWORD* s, int n)
{
    const __m256i kAlpha = _mm256_set1_epi32((int)0xFF000000);
    int x = 0;
    for (; x + 8 <= n; x += 8)
    {
        __m256i sv = _mm256_loadu_si256((const __m256i*)(s + x));
        __m256i dv = _mm256_loadu_si256((const __m256i*)(d + x));
        _mm256_storeu_si256((__m256i*)(d + x), _mm256_blendv_epi8(sv, dv, kAlpha));
    }
    if (x < n)
    {
        // The last one to seven pixels through masked loads and stores, which touch
        // nothing outside the mask.
        __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - x), lanes);
        __m256i sv = _mm256_maskload_epi32((const int*)(s + x), mask);
        __m256i dv = _mm256_maskload_epi32((const int*)(d + x), mask);
        _mm256_maskstore_epi32((int*)(d + x), mask, _mm256_blendv_epi8(sv, dv, kAlpha));
        x = n;
    }
    return x;
}

// BlendQuad eight pixels at a time (each 128-bit half works as BlendQuad does); returns
// how many pixels it did.
template <bool bAllBytes>
__attribute__((target("avx2"))) int BlendRunAvx2(DWORD* d, const DWORD* s, int n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k255 = _mm256_set1_epi16(255), k128 = _mm256_set1_epi16(128);
    const __m256i kAlpha = _mm256_set1_epi32((int)0xFF000000);
    int x = 0;
    for (; x + 8 <= n; x += 8)
    {
        __m256i sv = _mm256_loadu_si256((const __m256i*)(s + x));
        __m256i dv = _mm256_loadu_si256((const __m256i*)(d + x));
        __m256i sLo = _mm256_unpacklo_epi8(sv, zero), sHi = _mm256_unpackhi_epi8(sv, zero);
        __m256i dLo = _mm256_unpacklo_epi8(dv, zero), dHi = _mm256_unpackhi_epi8(dv, zero);
        __m256i aLo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLo, 0xFF), 0xFF);
        __m256i aHi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHi, 0xFF), 0xFF);
        if (bAllBytes)
        {
            __m256i sOver = _mm256_or_si256(sv, kAlpha);
            sLo = _mm256_unpacklo_epi8(sOver, zero);
            sHi = _mm256_unpackhi_epi8(sOver, zero);
        }
        __m256i tLo = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(sLo, aLo), _mm256_mullo_epi16(dLo, _mm256_sub_epi16(k255, aLo))), k128);
        __m256i tHi = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(sHi, aHi), _mm256_mullo_epi16(dHi, _mm256_sub_epi16(k255, aHi))), k128);
        tLo = _mm256_srli_epi16(_mm256_add_epi16(tLo, _mm256_srli_epi16(tLo, 8)), 8);
        tHi = _mm256_srli_epi16(_mm256_add_epi16(tHi, _mm256_srli_epi16(tHi, 8)), 8);
        __m256i r = _mm256_packus_epi16(tLo, tHi);
        if (!bAllBytes)
            r = _mm256_blendv_epi8(r, dv, kAlpha);
        _mm256_storeu_si256((__m256i*)(d + x), r);
    }
    return x;
}

#endif

// A run of opaque pixels stored as they are. The vector forms copy whole blocks and end
// with one block that overlaps the last, so that no run ends in single moves; a run
// shorter than a block is moved pixel by pixel.
inline void StoreRun(DWORD* d, const DWORD* s, int n)
{
#if DD_HAVE_SSE2
    if (DDUseSimd() && n >= 4)
    {
        int x = 0;
        for (; x + 4 < n; x += 4)
            _mm_storeu_si128((__m128i*)(d + x), _mm_loadu_si128((const __m128i*)(s + x)));
        _mm_storeu_si128((__m128i*)(d + n - 4), _mm_loadu_si128((const __m128i*)(s + n - 4)));
        return;
    }
#endif
    for (int x = 0; x < n; ++x)
        d[x] = s[x];
}

#if DD_HAVE_SSE2
// StoreRun with 32-byte blocks.
__attribute__((target("avx2"), always_inline)) inline void StoreRunAvx2(DWORD* d, const DWORD* s, int n)
{
    if (n >= 8)
    {
        int x = 0;
        for (; x + 8 < n; x += 8)
            _mm256_storeu_si256((__m256i*)(d + x), _mm256_loadu_si256((const __m256i*)(s + x)));
        _mm256_storeu_si256((__m256i*)(d + n - 8), _mm256_loadu_si256((const __m256i*)(s + n - 8)));
    }
    else if (n >= 4)
    {
        __m128i a = _mm_loadu_si128((const __m128i*)s), b = _mm_loadu_si128((const __m128i*)(s + n - 4));
        _mm_storeu_si128((__m128i*)d, a);
        _mm_storeu_si128((__m128i*)(d + n - 4), b);
    }
    else
    {
        for (int x = 0; x < n; ++x)
            d[x] = s[x];
    }
}
#endif

// A run of opaque pixels whose colour replaces d's while d keeps its alpha.
inline void MergeRun(DWORD* d, const DWORD* s, int n)
{
    int x = 0;
#if DD_HAVE_SSE2
    if (DDUseSimd())
    {
        if (DDUseAvx2(kKernelMerge))
            x = MergeColourAvx2(d, s, n);
        const __m128i kAlpha = _mm_set1_epi32((int)0xFF000000);
        for (; x + 8 <= n; x += 8)
        {
            __m128i s0 = _mm_loadu_si128((const __m128i*)(s + x));
            __m128i s1 = _mm_loadu_si128((const __m128i*)(s + x + 4));
            __m128i d0 = _mm_loadu_si128((const __m128i*)(d + x));
            __m128i d1 = _mm_loadu_si128((const __m128i*)(d + x + 4));
            _mm_storeu_si128((__m128i*)(d + x), Select(kAlpha, d0, s0));
            _mm_storeu_si128((__m128i*)(d + x + 4), Select(kAlpha, d1, s1));
        }
        for (; x + 4 <= n; x += 4)
        {
            __m128i sv = _mm_loadu_si128((const __m128i*)(s + x));
            __m128i dv = _mm_loadu_si128((const __m128i*)(d + x));
            _mm_storeu_si128((__m128i*)(d + x), Select(kAlpha, dv, sv));
        }
    }
#endif
    for (; x < n; ++x)
        d[x] = (d[x] & 0xFF000000) | (s[x] & 0x00FFFFFF);
}

// A run of partly transparent pixels (alpha 1..254, not the key).
template <bool bAllBytes>
void BlendRun(DWORD* d, const DWORD* s, int n)
{
    int x = 0;
#if DD_HAVE_SSE2
    if (DDUseSimd())
    {
        if (DDUseAvx2(kKernelBlend))
            x = BlendRunAvx2<bAllBytes>(d, s, n);
        for (; x + 4 <= n; x += 4)
        {
            __m128i sv = _mm_loadu_si128((const __m128i*)(s + x));
            __m128i dv = _mm_loadu_si128((const __m128i*)(d + x));
            _mm_storeu_si128((__m128i*)(d + x), BlendQuad<bAllBytes>(dv, sv));
        }
    }
#endif
    for (; x < n; ++x)
        d[x] = bAllBytes ? BlendAll(s[x], d[x], s[x] >> 24) : BlendColour(s[x], d[x], s[x] >> 24);
}

// A short partial run (n < 4) inside a window of four pixels that all belong to the
// copy: the window is blended and only the run's pixels are kept.
template <bool bAllBytes>
bool BlendShortRun(DWORD* d, const DWORD* s, int n)
{
#if DD_HAVE_SSE2
    if (DDUseSimd())
    {
        static const int kLanes[4][4] = {{0, 0, 0, 0}, {-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, -1, -1, 0}};
        __m128i keep = _mm_loadu_si128((const __m128i*)kLanes[n]);
        __m128i sv = _mm_loadu_si128((const __m128i*)s);
        __m128i dv = _mm_loadu_si128((const __m128i*)d);
        _mm_storeu_si128((__m128i*)d, Select(keep, BlendQuad<bAllBytes>(dv, sv), dv));
        return true;
    }
#endif
    (void)d;
    (void)s;
    (void)n;
    return false;
}

// Asks for the destination lines of a row ahead of their use: a copy by runs reaches
// each row's first line with a short blend that would otherwise wait for it.
inline void PrefetchRow(const DDPage& page, int y, int x, int w)
{
#if DD_HAVE_SSE2
    const DWORD* p = page.pBits + (ptrdiff_t)y * page.nPitch + x;
    for (int i = 0; i < w; i += 16)
        _mm_prefetch((const char*)(p + i), _MM_HINT_T0);
#else
    (void)page;
    (void)y;
    (void)x;
    (void)w;
#endif
}

// One run of a copy by runs: opaque runs are stored whole (bStoreOpaque) or give their
// colour only, partial runs blend all four bytes (bBlendAll) or the colour only. d is the
// run's first destination pixel, s its first pixel in the runs' stream; bRoom says four
// pixels from d on belong to the copy.
template <bool bStoreOpaque, bool bBlendAll>
inline void CopyRun(int nKind, DWORD* d, const DWORD* s, int n, bool bRoom)
{
    if (nKind == DDSpanCache::kOpaque)
    {
        if (bStoreOpaque)
            StoreRun(d, s, n);
        else
            MergeRun(d, s, n);
    }
    else if (n >= 4 || !bRoom || !BlendShortRun<bBlendAll>(d, s, n))
    {
        BlendRun<bBlendAll>(d, s, n);
    }
}

#if DD_HAVE_SSE2
// The store-only copy of whole rows whose runs are all opaque, where the processor has
// AVX2: each run is one copy from the stream. sy is the first source row, nRowStep +1 or
// -1.
__attribute__((target("avx2"))) void StoreRowsAvx2(DWORD* pDstRow, ptrdiff_t nDstPitch, const DWORD* pStream,
                                                   const DWORD* pRowStarts, int sy, int nRowStep, int h)
{
    for (int y = 0; y < h; ++y, sy += nRowStep, pDstRow += nDstPitch)
    {
        const DWORD* p = pStream + pRowStarts[sy];
        const DWORD* const pEnd = pStream + pRowStarts[sy + 1];
        DWORD* d = pDstRow;
        while (p < pEnd)
        {
            const DWORD dwHeader = *p++;
            const int n = (int)DDSpanCache::Length(dwHeader);
            d += DDSpanCache::Skip(dwHeader);
            StoreRunAvx2(d, p, n);
            d += n;
            p += n;
        }
    }
}
#endif

// The copy of rcSrc (of a source nSrcWidth pixels wide) to (dx, dy) by the source's runs,
// rows in order (bottom first with bMirrorY), every run of every row in one loop. Everything
// the loop reads is held in locals: the run copies are calls the compiler cannot see
// through.
template <bool bStoreOpaque, bool bBlendAll>
void CopyBySpans(const DDPage& dst, int dx, int dy, int nSrcWidth, const DDRect& rcSrc, bool bMirrorY,
                 const DDSpanCache& spans)
{
    const int w = rcSrc.Width(), h = rcSrc.Height();
    if (w <= 0 || h <= 0)
        return;
    const int nLeft = rcSrc.left, nRight = rcSrc.right;
    const bool bWholeRow = nLeft == 0 && w == nSrcWidth;
    const ptrdiff_t nDstPitch = dst.nPitch;
    const DWORD* const pStream = spans.Stream();
    const DWORD* const pRowStarts = spans.RowStarts();
    DWORD* pDstRow = dst.pBits + dy * nDstPitch + dx;
    const int nRowStep = bMirrorY ? -1 : 1;
    int sy = bMirrorY ? rcSrc.bottom - 1 : rcSrc.top;
#if DD_HAVE_SSE2
    if (bStoreOpaque && bWholeRow && !spans.HasPartial() && DDUseAvx2(kKernelStore))
    {
        StoreRowsAvx2(pDstRow, nDstPitch, pStream, pRowStarts, sy, nRowStep, h);
        return;
    }
#endif
    // Only copies that read the destination ask for its lines ahead.
    const bool bPrefetch = !bStoreOpaque || spans.HasPartial();
    if (bPrefetch)
    {
        PrefetchRow(dst, dy, dx, w);
        if (h > 1)
            PrefetchRow(dst, dy + 1, dx, w);
    }
    for (int y = 0; y < h; ++y, sy += nRowStep, pDstRow += nDstPitch)
    {
        if (bPrefetch && y + 2 < h)
            PrefetchRow(dst, dy + y + 2, dx, w);
        const DWORD* p = pStream + pRowStarts[sy];
        const DWORD* const pEnd = pStream + pRowStarts[sy + 1];
        // x: the source column of the run's first pixel.
        int x = 0;
        if (bWholeRow)
        {
            // The copy takes the whole row: no run needs cutting.
            while (p < pEnd)
            {
                const DWORD dwHeader = *p++;
                const int n = (int)DDSpanCache::Length(dwHeader);
                x += (int)DDSpanCache::Skip(dwHeader);
                CopyRun<bStoreOpaque, bBlendAll>(DDSpanCache::KindOf(dwHeader), pDstRow + x, p, n, x + 4 <= w);
                x += n;
                p += n;
            }
            continue;
        }
        while (p < pEnd && x < nRight)
        {
            const DWORD dwHeader = *p++;
            const int n = (int)DDSpanCache::Length(dwHeader);
            x += (int)DDSpanCache::Skip(dwHeader);
            const int nEnd = x + n;
            const int a = x > nLeft ? x : nLeft, b = nEnd < nRight ? nEnd : nRight;
            if (a < b)
                CopyRun<bStoreOpaque, bBlendAll>(DDSpanCache::KindOf(dwHeader), pDstRow + (a - nLeft), p + (a - x),
                                                 b - a, a + 4 <= nRight);
            x = nEnd;
            p += n;
        }
    }
}
} // namespace

typedef DWORD V4 __attribute__((vector_size(16)));

void DDFillStore(const DDPage& dst, const DDRect& rc, DWORD dwValue)
{
    // Each row: single pixels up to a 16-byte boundary, then 64 bytes per step.
    const V4 vValue = {dwValue, dwValue, dwValue, dwValue};
    int w = rc.Width();
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        DWORD* p = Row(dst, y) + rc.left;
        int x = 0;
        while (x < w && ((uintptr_t)(p + x) & 15) != 0)
            p[x++] = dwValue;
        for (; x + 16 <= w; x += 16)
        {
            memcpy(p + x, &vValue, sizeof(vValue));
            memcpy(p + x + 4, &vValue, sizeof(vValue));
            memcpy(p + x + 8, &vValue, sizeof(vValue));
            memcpy(p + x + 12, &vValue, sizeof(vValue));
        }
        for (; x < w; ++x)
            p[x] = dwValue;
    }
}

void DDFillBlend(const DDPage& dst, const DDRect& rc, DWORD dwValue)
{
    DWORD a = dwValue >> 24;
    if (a == 0)
        a = 255;
    if (a == 255)
    {
        DDFillStore(dst, rc, dwValue | 0xFF000000);
        return;
    }
    int w = rc.Width();
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        DWORD* p = Row(dst, y) + rc.left;
        for (int x = 0; x < w; ++x)
            p[x] = BlendAll(dwValue, p[x], a);
    }
}

void DDCopyPlain(const DDPage& dst, int dx, int dy, const DDPage& src, const DDRect& rcSrc,
                 bool bMirrorX, bool bMirrorY)
{
    int w = rcSrc.Width(), h = rcSrc.Height();
    if (w <= 0 || h <= 0)
        return;
    // Rows are copied as blocks; only when the two areas share memory must the copy allow
    // for the overlap (memmove), which is much slower than memcpy under the address checker.
    const DWORD* pSrcFirst = Row(src, rcSrc.top) + rcSrc.left;
    const DWORD* pSrcEnd = Row(src, rcSrc.bottom - 1) + rcSrc.right;
    const DWORD* pDstFirst = Row(dst, dy) + dx;
    const DWORD* pDstEnd = Row(dst, dy + h - 1) + dx + w;
    const bool bOverlap = (uintptr_t)pSrcFirst < (uintptr_t)pDstEnd && (uintptr_t)pDstFirst < (uintptr_t)pSrcEnd;
    auto CopyBlock = [bOverlap](DWORD* d, const DWORD* s, size_t nBytes) {
        if (bOverlap)
            memmove(d, s, nBytes);
        else
            memcpy(d, s, nBytes);
    };
    if (!bMirrorX && !bMirrorY && w == src.nPitch && w == dst.nPitch)
    {
        // Whole rows of pages without padding lie one after the other: one block.
        CopyBlock(Row(dst, dy) + dx, pSrcFirst, (size_t)w * (size_t)h * 4);
        return;
    }
    // A copy onto a lower part of its own area goes bottom row first, so that no row is
    // overwritten before it is read.
    const bool bBottomUp = bOverlap && !bMirrorY && (uintptr_t)pDstFirst > (uintptr_t)pSrcFirst;
    for (int n = 0; n < h; ++n)
    {
        const int y = bBottomUp ? h - 1 - n : n;
        const DWORD* s = Row(src, bMirrorY ? rcSrc.bottom - 1 - y : rcSrc.top + y) + rcSrc.left;
        DWORD* d = Row(dst, dy + y) + dx;
        if (!bMirrorX)
        {
            CopyBlock(d, s, (size_t)w * 4);
        }
        else
        {
            for (int x = 0; x < w; ++x)
                d[x] = s[w - 1 - x];
        }
    }
}

void DDCopyStretched(const DDPage& dst, const DDRect& rcDst, const DDPage& src, const DDRect& rcSrc)
{
    int dw = rcDst.Width(), dh = rcDst.Height(), sw = rcSrc.Width(), sh = rcSrc.Height();
    if (dw == sw && dh == sh)
    {
        DDCopyPlain(dst, rcDst.left, rcDst.top, src, rcSrc, false, false);
        return;
    }
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    NearestStep stepY(sh, dh);
    for (int y = 0; y < dh; ++y, stepY.Next())
    {
        const DWORD* s = Row(src, rcSrc.top + stepY.Get()) + rcSrc.left;
        DWORD* d = Row(dst, rcDst.top + y) + rcDst.left;
        NearestStep stepX(sw, dw);
        for (int x = 0; x < dw; ++x, stepX.Next())
            d[x] = s[stepX.Get()];
    }
}

void DDCopyKeyed(const DDPage& dst, int dx, int dy, const DDPage& src, const DDRect& rcSrc,
                 DWORD dwKey, bool bMirrorX, bool bMirrorY, const DDSpanCache* pSpans, bool bDstOpaque)
{
    if (!bMirrorX && pSpans)
    {
        // Over an opaque page an opaque pixel's alpha is the page's: the pixel is stored.
        if (bDstOpaque)
            CopyBySpans<true, false>(dst, dx, dy, src.nWidth, rcSrc, bMirrorY, *pSpans);
        else
            CopyBySpans<false, false>(dst, dx, dy, src.nWidth, rcSrc, bMirrorY, *pSpans);
        return;
    }
    int w = rcSrc.Width(), h = rcSrc.Height();
    for (int y = 0; y < h; ++y)
    {
        int sy = bMirrorY ? rcSrc.bottom - 1 - y : rcSrc.top + y;
        const DWORD* s = Row(src, sy) + rcSrc.left;
        DWORD* d = Row(dst, dy + y) + dx;
        if (!bMirrorX)
        {
            CopyRowByAlpha<false>(d, s, w, true, dwKey);
            continue;
        }
        for (int x = 0; x < w; ++x)
        {
            DWORD sp = s[w - 1 - x];
            DWORD a = sp >> 24;
            if (sp == dwKey || a == 0)
                continue;
            if (a == 255)
                d[x] = (d[x] & 0xFF000000) | (sp & 0x00FFFFFF);
            else
                d[x] = BlendColour(sp, d[x], a);
        }
    }
}

void DDCopyComposite(const DDPage& dst, const DDRect& rcDst, const DDPage& src, const DDRect& rcSrc,
                     bool bKeyed, DWORD dwKey, DWORD nAlphaConst, bool bMirrorX, bool bMirrorY,
                     const DDSpanCache* pSpans)
{
    int dw = rcDst.Width(), dh = rcDst.Height();
    int sw = rcSrc.Width(), sh = rcSrc.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    if (nAlphaConst > 255)
        nAlphaConst = 255;
    if (dw == sw && dh == sh && !bMirrorX && nAlphaConst == 255)
    {
        // The common case, a page or sprite at its own size.
        if (pSpans)
        {
            CopyBySpans<true, true>(dst, rcDst.left, rcDst.top, src.nWidth, rcSrc, bMirrorY, *pSpans);
            return;
        }
        for (int y = 0; y < dh; ++y)
        {
            int sy = bMirrorY ? rcSrc.bottom - 1 - y : rcSrc.top + y;
            CopyRowByAlpha<true>(Row(dst, rcDst.top + y) + rcDst.left, Row(src, sy) + rcSrc.left, dw, bKeyed, dwKey);
        }
        return;
    }
    if (dw == sw && dh == sh && !bMirrorX)
    {
        // A translucent sprite at its own size: whole rows, as the pixel loop below does them.
        for (int y = 0; y < dh; ++y)
        {
            int sy = bMirrorY ? rcSrc.bottom - 1 - y : rcSrc.top + y;
            CopyRowByScaledAlpha(Row(dst, rcDst.top + y) + rcDst.left, Row(src, sy) + rcSrc.left, dw, bKeyed, dwKey,
                                 nAlphaConst);
        }
        return;
    }
    NearestStep stepY(sh, dh);
    for (int y = 0; y < dh; ++y, stepY.Next())
    {
        int sy = bMirrorY ? sh - 1 - stepY.Get() : stepY.Get();
        const DWORD* s = Row(src, rcSrc.top + sy) + rcSrc.left;
        DWORD* d = Row(dst, rcDst.top + y) + rcDst.left;
        NearestStep stepX(sw, dw);
        for (int x = 0; x < dw; ++x, stepX.Next())
        {
            DWORD sp = s[bMirrorX ? sw - 1 - stepX.Get() : stepX.Get()];
            if (bKeyed && sp == dwKey)
                continue;
            DWORD a = sp >> 24;
            if (nAlphaConst != 255)
                a = ScaleAlpha(a, nAlphaConst);
            if (a == 0)
                continue;
            if (a == 255)
                d[x] = sp | 0xFF000000;
            else
                d[x] = BlendAll(sp, d[x], a);
        }
    }
}
