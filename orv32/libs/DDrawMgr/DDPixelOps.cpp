#include "orv32/libs/DDrawMgr/DDPixelOps.h"

#include <cstring>

namespace
{
inline DWORD* Row(const DDPage& page, int y)
{
    return page.pBits + (ptrdiff_t)y * page.nPitch;
}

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
// One row of a keyed or alpha copy at its own size, four pixels at a time. Opaque pixels
// (not the key) replace the colour, and with bAllBytes the alpha too; alpha 0 and key
// pixels leave the destination; the rare partly transparent pixels blend one by one.
typedef DWORD V4 __attribute__((vector_size(16)));

template <bool bAllBytes>
void CopyRowByAlpha(DWORD* d, const DWORD* s, int w, bool bKeyed, DWORD dwKey)
{
    const V4 kOpaqueMask = bAllBytes ? (V4){0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}
                                     : (V4){0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
    const V4 vKey = {dwKey, dwKey, dwKey, dwKey};
    const V4 v255 = {255, 255, 255, 255};
    const V4 vZero = {0, 0, 0, 0};
    const V4 vAll = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    int x = 0;
    for (; x + 4 <= w; x += 4)
    {
        V4 sp, dp;
        memcpy(&sp, s + x, sizeof(sp));
        V4 a = sp >> 24;
        V4 notKey = bKeyed ? (V4)(sp != vKey) : vAll;
        V4 partial = (V4)(a != vZero) & (V4)(a != v255) & notKey;
        unsigned long long halves[2];
        memcpy(halves, &partial, sizeof(halves));
        if ((halves[0] | halves[1]) == 0)
        {
            V4 opaque = (V4)(a == v255) & notKey & kOpaqueMask;
            memcpy(&dp, d + x, sizeof(dp));
            dp ^= (dp ^ sp) & opaque;
            memcpy(d + x, &dp, sizeof(dp));
            continue;
        }
        for (int i = 0; i < 4; ++i)
        {
            DWORD p = s[x + i];
            DWORD pa = p >> 24;
            if (pa == 0 || (bKeyed && p == dwKey))
                continue;
            if (pa == 255)
                d[x + i] = bAllBytes ? p : (d[x + i] & 0xFF000000) | (p & 0x00FFFFFF);
            else
                d[x + i] = bAllBytes ? BlendAll(p, d[x + i], pa) : BlendColour(p, d[x + i], pa);
        }
    }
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
}
} // namespace

void DDFillStore(const DDPage& dst, const DDRect& rc, DWORD dwValue)
{
    int w = rc.Width();
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        DWORD* p = Row(dst, y) + rc.left;
        for (int x = 0; x < w; ++x)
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
    for (int y = 0; y < dh; ++y)
    {
        // The source pixel under the centre of each destination pixel.
        int sy = (int)(((long long)2 * y + 1) * sh / (2LL * dh));
        if (bMirrorY)
            sy = sh - 1 - sy;
        const DWORD* s = Row(src, rcSrc.top + sy) + rcSrc.left;
        DWORD* d = Row(dst, rcDst.top + y) + rcDst.left;
        for (int x = 0; x < dw; ++x)
        {
            int sx = (sw == dw) ? x : (int)(((long long)2 * x + 1) * sw / (2LL * dw));
            if (bMirrorX)
                sx = sw - 1 - sx;
            DWORD sp = s[sx];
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
