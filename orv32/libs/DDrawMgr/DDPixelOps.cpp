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
        for (int x = 0; x < w; ++x)
        {
            DWORD sp = s[bMirrorX ? w - 1 - x : x];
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
        // The common case, a page or sprite at its own size: runs of opaque pixels are
        // copied whole. A key with alpha below 255 never matches an opaque pixel.
        bool bKeyOpaque = bKeyed && dwKey >= 0xFF000000;
        for (int y = 0; y < dh; ++y)
        {
            const DWORD* s = Row(src, bMirrorY ? rcSrc.bottom - 1 - y : rcSrc.top + y) + rcSrc.left;
            DWORD* d = Row(dst, rcDst.top + y) + rcDst.left;
            int x = 0;
            while (x < dw)
            {
                int nStart = x;
                if (!bKeyOpaque)
                {
                    while (x + 4 <= dw && (s[x] & s[x + 1] & s[x + 2] & s[x + 3]) >= 0xFF000000)
                        x += 4;
                }
                while (x < dw && s[x] >= 0xFF000000 && !(bKeyOpaque && s[x] == dwKey))
                    ++x;
                if (x > nStart)
                    memcpy(d + nStart, s + nStart, (size_t)(x - nStart) * 4);
                if (x >= dw)
                    break;
                DWORD sp = s[x];
                DWORD a = sp >> 24;
                if (a != 0 && !(bKeyed && sp == dwKey))
                    d[x] = BlendAll(sp, d[x], a);
                ++x;
            }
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
