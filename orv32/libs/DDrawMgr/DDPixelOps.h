// The pixel work of the display back end on 32-bit memory pages (0xAARRGGBB): fills,
// plain and colour-keyed copies, the composite copy with source alpha that stands in for
// a blended textured quad, and the overlay of a lock buffer. Rectangles are checked by
// the callers and lie inside their pages. Stateless; any thread.
#pragma once

#include "platform/WinTypes.h"

class DDSpanCache;

// A page: nPitch is in pixels.
struct DDPage
{
    DWORD* pBits;
    int nWidth;
    int nHeight;
    int nPitch;
};

// {left, top, right, bottom}, right and bottom exclusive.
struct DDRect
{
    int left, top, right, bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// One channel of the source-alpha blend: s * a + d * (255 - a), divided by 255 and
// rounded, so that alpha 255 gives s and alpha 0 gives d exactly.
inline DWORD DDBlendChannel(DWORD s, DWORD d, DWORD a)
{
    DWORD t = s * a + d * (255 - a) + 128;
    return (t + (t >> 8)) >> 8;
}

// Stores dwValue into every pixel of rc.
void DDFillStore(const DDPage& dst, const DDRect& rc, DWORD dwValue);

// A colour fill drawn like an opaque-by-default coloured quad: the fill's alpha a (0 taken
// as 255) blends its colour over the page's, and the page's alpha becomes a + alpha
// (255 - a) / 255, so that an opaque page stays opaque.
void DDFillBlend(const DDPage& dst, const DDRect& rc, DWORD dwValue);

// Copies src rect to (dx, dy), all four bytes. bMirrorX/bMirrorY reverse the source. The
// areas may overlap within one page when the copy is not mirrored.
void DDCopyPlain(const DDPage& dst, int dx, int dy, const DDPage& src, const DDRect& rcSrc,
                 bool bMirrorX, bool bMirrorY);

// Copies src rect over dst rect, all four bytes, stretched (nearest pixel) when the sizes
// differ.
void DDCopyStretched(const DDPage& dst, const DDRect& rcDst, const DDPage& src, const DDRect& rcSrc);

// The colour-keyed copy: a source pixel equal to dwKey (all 32 bits) or with alpha 0 is
// skipped; any other pixel blends its colour over the destination by its alpha (255
// replaces the colour exactly); the destination's alpha stays. pSpans, when given, holds
// the runs of the whole source page for this key (used unless mirrored left to right).
// bDstOpaque says every destination pixel has alpha 255: opaque runs are then stored
// without reading the destination.
void DDCopyKeyed(const DDPage& dst, int dx, int dy, const DDPage& src, const DDRect& rcSrc,
                 DWORD dwKey, bool bMirrorX, bool bMirrorY, const DDSpanCache* pSpans = nullptr,
                 bool bDstOpaque = false);

// The composite copy onto screen pages: the source rect is stretched (nearest pixel) over
// the destination rect; each source pixel's alpha a, scaled by nAlphaConst / 255, blends
// its colour over the destination and makes the destination's alpha a + alpha (255 - a)
// / 255 (an opaque page stays opaque); with bKeyed, pixels equal to dwKey are skipped.
// pSpans as for DDCopyKeyed, used for same-size copies at full alpha without a left-right
// mirror.
void DDCopyComposite(const DDPage& dst, const DDRect& rcDst, const DDPage& src, const DDRect& rcSrc,
                     bool bKeyed, DWORD dwKey, DWORD nAlphaConst, bool bMirrorX, bool bMirrorY,
                     const DDSpanCache* pSpans = nullptr);
