#include "orv32/libs/DDrawMgr/DDPixelOps.h"

#include <cstdint>
#include <cstring>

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
// One row of a keyed or alpha copy at its own size. A first pass, eight pixels at a time
// and without branches, lets opaque pixels (not the key) replace the colour, and with
// bAllBytes the alpha too, and leaves every other pixel alone; it notes whether any pixel
// is partly transparent, and only then a second pass blends those one by one. Alpha 0
// and key pixels leave the destination.
typedef DWORD V4 __attribute__((vector_size(16)));

template <bool bAllBytes>
void CopyRowByAlpha(DWORD* d, const DWORD* s, int w, bool bKeyed, DWORD dwKey)
{
    const DWORD kReplace = bAllBytes ? 0xFFFFFFFF : 0x00FFFFFF;
    const V4 vReplace = {kReplace, kReplace, kReplace, kReplace};
    const V4 vKey = {dwKey, dwKey, dwKey, dwKey};
    const V4 vAlpha = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
    const V4 vZero = {0, 0, 0, 0};
    const V4 vAll = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    V4 vPartial = vZero;
    auto step = [&](int x) {
        V4 sp, dp;
        memcpy(&sp, s + x, sizeof(sp));
        memcpy(&dp, d + x, sizeof(dp));
        V4 sa = sp & vAlpha;
        V4 notKey = bKeyed ? (V4)(sp != vKey) : vAll;
        V4 opaque = (V4)(sa == vAlpha) & notKey;
        vPartial |= (V4)(sa != vZero) & ~opaque & notKey;
        dp ^= (dp ^ sp) & opaque & vReplace;
        memcpy(d + x, &dp, sizeof(dp));
    };
    int x = 0;
    for (; x + 8 <= w; x += 8)
    {
        step(x);
        step(x + 4);
    }
    if (x + 4 <= w)
    {
        step(x);
        x += 4;
    }
    const int nVector = x;
    for (; x < w; ++x)
    {
        DWORD p = s[x];
        DWORD pa = p >> 24;
        if (pa == 0 || (bKeyed && p == dwKey))
            continue;
        if (pa == 255)
            d[x] = bAllBytes ? p : (d[x] & 0xFF000000) | (p & 0x00FFFFFF);
        else
            d[x] = bAllBytes ? BlendAll(p, d[x], pa) : BlendColour(p, d[x], pa);
    }
    unsigned long long halves[2];
    memcpy(halves, &vPartial, sizeof(halves));
    if ((halves[0] | halves[1]) == 0)
        return;
    for (x = 0; x < nVector; ++x)
    {
        DWORD p = s[x];
        DWORD pa = p >> 24;
        if (pa == 0 || pa == 255 || (bKeyed && p == dwKey))
            continue;
        d[x] = bAllBytes ? BlendAll(p, d[x], pa) : BlendColour(p, d[x], pa);
    }
}
} // namespace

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
                 DWORD dwKey, bool bMirrorX, bool bMirrorY)
{
    int w = rcSrc.Width(), h = rcSrc.Height();
    for (int y = 0; y < h; ++y)
    {
        const DWORD* s = Row(src, bMirrorY ? rcSrc.bottom - 1 - y : rcSrc.top + y) + rcSrc.left;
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
                     bool bKeyed, DWORD dwKey, DWORD nAlphaConst, bool bMirrorX, bool bMirrorY)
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
            const DWORD* s = Row(src, bMirrorY ? rcSrc.bottom - 1 - y : rcSrc.top + y) + rcSrc.left;
            CopyRowByAlpha<true>(Row(dst, rcDst.top + y) + rcDst.left, s, dw, bKeyed, dwKey);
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
