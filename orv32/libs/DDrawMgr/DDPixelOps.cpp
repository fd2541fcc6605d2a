#include "orv32/libs/DDrawMgr/DDPixelOps.h"

#include "orv32/libs/DDrawMgr/DDSimd.h"
#include "orv32/libs/DDrawMgr/DDSpanCache.h"

#include <cstdint>
#include <cstring>

#if DD_HAVE_SSE2
#include <emmintrin.h>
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

// Blends all four channels of s over d with alpha a (1..254).
inline DWORD BlendAll(DWORD s, DWORD d, DWORD a)
{
    DWORD r = DDBlendChannel((s >> 16) & 0xFF, (d >> 16) & 0xFF, a);
    DWORD g = DDBlendChannel((s >> 8) & 0xFF, (d >> 8) & 0xFF, a);
    DWORD b = DDBlendChannel(s & 0xFF, d & 0xFF, a);
    DWORD na = DDBlendChannel(a, d >> 24, a);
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
template <bool bAllBytes>
void CopyRowSse2(DWORD* d, const DWORD* s, int w, bool bKeyed, DWORD dwKey)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i kAlpha = _mm_set1_epi32((int)0xFF000000);
    const __m128i vReplace = _mm_set1_epi32(bAllBytes ? -1 : 0x00FFFFFF);
    const __m128i vKey = _mm_set1_epi32((int)dwKey);
    int x = 0;
    for (; x + 4 <= w; x += 4)
    {
        __m128i sv = _mm_loadu_si128((const __m128i*)(s + x));
        __m128i sa = _mm_and_si128(sv, kAlpha);
        __m128i clear = _mm_cmpeq_epi32(sa, zero);
        if (bKeyed)
            clear = _mm_or_si128(clear, _mm_cmpeq_epi32(sv, vKey));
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

// A run of opaque pixels: the colour (with bAllBytes the whole pixel) replaces d's.
template <bool bAllBytes>
void CopyOpaqueRun(DWORD* d, const DWORD* s, int n)
{
    if (bAllBytes)
    {
        memcpy(d, s, (size_t)n * 4);
        return;
    }
    int x = 0;
#if DD_HAVE_SSE2
    if (DDUseSimd())
    {
        const __m128i kAlpha = _mm_set1_epi32((int)0xFF000000);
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

// One row by the source's runs: s is the source row's first pixel (column 0) and the
// copy takes columns nLeft .. nLeft + w - 1 of it to d.
template <bool bAllBytes>
void CopyRowBySpans(DWORD* d, const DWORD* s, const DWORD* pRuns, int nRuns, int nLeft, int w)
{
    int nRight = nLeft + w, x = 0;
    for (int i = 0; i < nRuns && x < nRight; ++i)
    {
        int nKind = (int)(pRuns[i] >> DDSpanCache::kKindShift);
        int nEnd = x + (int)(pRuns[i] & DDSpanCache::kLengthMask);
        int a = x > nLeft ? x : nLeft, b = nEnd < nRight ? nEnd : nRight;
        if (a < b && nKind != DDSpanCache::kClear)
        {
            if (nKind == DDSpanCache::kOpaque)
                CopyOpaqueRun<bAllBytes>(d + (a - nLeft), s + a, b - a);
            else
                BlendRun<bAllBytes>(d + (a - nLeft), s + a, b - a);
        }
        x = nEnd;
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
    for (int y = 0; y < h; ++y)
    {
        const DWORD* s = Row(src, bMirrorY ? rcSrc.bottom - 1 - y : rcSrc.top + y) + rcSrc.left;
        DWORD* d = Row(dst, dy + y) + dx;
        if (!bMirrorX)
        {
            memmove(d, s, (size_t)w * 4);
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
                 DWORD dwKey, bool bMirrorX, bool bMirrorY, const DDSpanCache* pSpans)
{
    int w = rcSrc.Width(), h = rcSrc.Height();
    for (int y = 0; y < h; ++y)
    {
        int sy = bMirrorY ? rcSrc.bottom - 1 - y : rcSrc.top + y;
        const DWORD* s = Row(src, sy) + rcSrc.left;
        DWORD* d = Row(dst, dy + y) + dx;
        if (!bMirrorX && pSpans)
        {
            int nRuns;
            const DWORD* pRuns = pSpans->Runs(sy, &nRuns);
            CopyRowBySpans<false>(d, Row(src, sy), pRuns, nRuns, rcSrc.left, w);
            continue;
        }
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
        for (int y = 0; y < dh; ++y)
        {
            int sy = bMirrorY ? rcSrc.bottom - 1 - y : rcSrc.top + y;
            DWORD* d = Row(dst, rcDst.top + y) + rcDst.left;
            if (pSpans)
            {
                int nRuns;
                const DWORD* pRuns = pSpans->Runs(sy, &nRuns);
                CopyRowBySpans<true>(d, Row(src, sy), pRuns, nRuns, rcSrc.left, dw);
            }
            else
            {
                CopyRowByAlpha<true>(d, Row(src, sy) + rcSrc.left, dw, bKeyed, dwKey);
            }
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
                a = (a * nAlphaConst + 127) / 255;
            if (a == 0)
                continue;
            if (a == 255)
                d[x] = sp | 0xFF000000;
            else
                d[x] = BlendAll(sp, d[x], a);
        }
    }
}
