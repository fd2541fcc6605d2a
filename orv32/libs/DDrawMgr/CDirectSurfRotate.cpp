// CDirectSurf rotated, scaled and stretched blits and thick lines: a small software
// rasteriser of 16-bit quads (affine texture mapping in 18.14 fixed point, sources whose
// width is a power of two) and of filled, rotated rectangles. The edge tables and clip
// buffers are process-wide, so nothing is allocated per draw. Main thread only.
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include <cmath>
#include <cstdint>

namespace
{
struct Vertex
{
    float x, y; // destination pixels
    float u, v; // source pixels
};

struct EdgeRow
{
    int32_t x, u, v; // 18.14 fixed point
};

const int kFixShift = 14;
const float kFixOne = 16384.0f;
const int kEdgeRows = 4096; // polygons are drawn in rows 0 to 4095
const float kDegreesToRadians = 0.0174532925f;
const float kPi = 3.14159265358979f;
// A quad gains at most one vertex per clip pass; the buffers leave room to spare.
const int kMaxVertices = 32;
// Sources up to this size keep their coordinates inside the 18.14 range.
const int kMaxSourceSide = 1 << 16;

EdgeRow g_leftEdge[kEdgeRows];
EdgeRow g_rightEdge[kEdgeRows];
Vertex g_clipA[kMaxVertices];
Vertex g_clipB[kMaxVertices];
WORD g_wKey; // the last colour key passed in

struct ClipRect
{
    float left, top, right, bottom; // keep left <= x < right, top <= y < bottom
};

enum ClipSide
{
    kClipLeft,
    kClipRight,
    kClipTop,
    kClipBottom,
};

bool Inside(const Vertex& p, ClipSide side, const ClipRect& rc)
{
    switch (side)
    {
    case kClipLeft:
        return p.x >= rc.left;
    case kClipRight:
        return p.x < rc.right;
    case kClipTop:
        return p.y >= rc.top;
    default:
        return p.y < rc.bottom;
    }
}

// The point of the edge a -> b on the side's line, the other coordinate, u and v
// interpolated along the edge.
Vertex Crossing(const Vertex& a, const Vertex& b, ClipSide side, const ClipRect& rc)
{
    bool bX = side == kClipLeft || side == kClipRight;
    float line = side == kClipLeft ? rc.left : side == kClipRight ? rc.right : side == kClipTop ? rc.top : rc.bottom;
    float t = bX ? (line - a.x) / (b.x - a.x) : (line - a.y) / (b.y - a.y);
    Vertex p;
    p.x = bX ? line : a.x + (b.x - a.x) * t;
    p.y = bX ? a.y + (b.y - a.y) * t : line;
    p.u = a.u + (b.u - a.u) * t;
    p.v = a.v + (b.v - a.v) * t;
    return p;
}

// One pass over the edges from the last vertex to the first and on; the number of
// vertices kept, 0 when none (or when the buffer would overflow).
int ClipPass(const Vertex* pIn, int n, Vertex* pOut, ClipSide side, const ClipRect& rc)
{
    int nOut = 0;
    for (int i = 0; i < n; ++i)
    {
        const Vertex& a = pIn[i == 0 ? n - 1 : i - 1];
        const Vertex& b = pIn[i];
        bool bA = Inside(a, side, rc), bB = Inside(b, side, rc);
        if (nOut + 2 > kMaxVertices)
            return 0;
        if (bA)
            pOut[nOut++] = a;
        if (bA != bB)
            pOut[nOut++] = Crossing(a, b, side, rc);
    }
    return nOut;
}

// The polygon clipped in four passes; the result lies in one of the scratch buffers.
// Null when nothing is left or a coordinate is not a number.
Vertex* ClipPolygon(const Vertex* pPoly, int n, const ClipRect& rc, int* pnOut)
{
    for (int i = 0; i < n; ++i)
    {
        if (!std::isfinite(pPoly[i].x) || !std::isfinite(pPoly[i].y) || !std::isfinite(pPoly[i].u) ||
            !std::isfinite(pPoly[i].v))
            return nullptr;
    }
    n = ClipPass(pPoly, n, g_clipA, kClipLeft, rc);
    n = n ? ClipPass(g_clipA, n, g_clipB, kClipRight, rc) : 0;
    n = n ? ClipPass(g_clipB, n, g_clipA, kClipTop, rc) : 0;
    n = n ? ClipPass(g_clipA, n, g_clipB, kClipBottom, rc) : 0;
    *pnOut = n;
    return n ? g_clipB : nullptr;
}

inline float Clamp(float f, float lo, float hi)
{
    return f < lo ? lo : f > hi ? hi : f;
}

inline int32_t Clamp32(int32_t n, int32_t lo, int32_t hi)
{
    return n < lo ? lo : n > hi ? hi : n;
}

// Fills the edge tables from the polygon (coordinates already inside the clip and source
// ranges): an edge running down fills the right table, one running up the left table.
// The rows first..last-1 are the polygon's; false when it covers no row.
bool BuildEdges(const Vertex* pPoly, int n, int* pnFirst, int* pnLast)
{
    int nFirst = kEdgeRows, nLast = -1;
    for (int i = 0; i < n; ++i)
    {
        int y = (int)pPoly[i].y;
        nFirst = y < nFirst ? y : nFirst;
        nLast = y > nLast ? y : nLast;
        const Vertex& a = pPoly[i == 0 ? n - 1 : i - 1];
        const Vertex& b = pPoly[i];
        int ya = (int)a.y, yb = (int)b.y;
        if (ya == yb)
            continue;
        EdgeRow* pTable = yb > ya ? g_rightEdge : g_leftEdge;
        const Vertex& top = yb > ya ? a : b;
        const Vertex& bottom = yb > ya ? b : a;
        int yTop = ya < yb ? ya : yb, nRows = (ya < yb ? yb : ya) - yTop;
        int32_t x = (int32_t)(top.x * kFixOne), u = (int32_t)(top.u * kFixOne), v = (int32_t)(top.v * kFixOne);
        int32_t dx = ((int32_t)(bottom.x * kFixOne) - x) / nRows;
        int32_t du = ((int32_t)(bottom.u * kFixOne) - u) / nRows;
        int32_t dv = ((int32_t)(bottom.v * kFixOne) - v) / nRows;
        for (int r = 0; r < nRows; ++r, x += dx, u += du, v += dv)
        {
            EdgeRow& e = pTable[yTop + r];
            e.x = x;
            e.u = u;
            e.v = v;
        }
    }
    *pnFirst = nFirst;
    *pnLast = nLast;
    return nFirst < nLast;
}

// The clip rectangle of a destination, never beyond the surface or the edge tables.
ClipRect SurfaceClip(CDirectSurf* pDst, float left, float top, float right, float bottom)
{
    ClipRect rc;
    rc.left = left > 0 ? left : 0;
    rc.top = top > 0 ? top : 0;
    float w = (float)pDst->GetWidth(), h = (float)pDst->GetHeight();
    if (h > kEdgeRows)
        h = kEdgeRows;
    rc.right = right < w ? right : w;
    rc.bottom = bottom < h ? bottom : h;
    return rc;
}

// Keeps every vertex inside the clip rectangle and the source (float error at a crossing
// may step a hair outside).
void ClampPolygon(Vertex* pPoly, int n, const ClipRect& rc, float uMax, float vMax)
{
    for (int i = 0; i < n; ++i)
    {
        pPoly[i].x = Clamp(pPoly[i].x, rc.left, rc.right);
        pPoly[i].y = Clamp(pPoly[i].y, rc.top, rc.bottom);
        pPoly[i].u = Clamp(pPoly[i].u, 0, uMax);
        pPoly[i].v = Clamp(pPoly[i].v, 0, vMax);
    }
}

bool Is16Bit(CDirectSurf* p)
{
    return p && p->GetBitsPerPixel() == 16 && p->GetBytesPerPixel() == 2;
}

// Draws the clipped quad textured from pSrc; 0 when the source cannot be drawn.
int RasterizeTexturedPolygon16(CDirectSurf* pDst, CDirectSurf* pSrc, Vertex* pPoly, int n, const ClipRect& rc,
                               bool bKeyed)
{
    const int w = pSrc->GetWidth(), h = pSrc->GetHeight();
    if (w <= 0 || h <= 0 || (w & (w - 1)) != 0 || w > kMaxSourceSide || h > kMaxSourceSide)
        return 0;
    int s = 0;
    while ((1 << s) < w)
        ++s;
    const int32_t uMaxFix = (w << kFixShift) - 1, vMaxFix = (int32_t)(((int64_t)h << kFixShift) - 1);
    ClampPolygon(pPoly, n, rc, (float)uMaxFix / kFixOne, (float)vMaxFix / kFixOne);
    int nFirst, nLast;
    if (!BuildEdges(pPoly, n, &nFirst, &nLast))
        return 1;

    BYTE* pDstBits = (BYTE*)pDst->Lock(nullptr);
    if (!pDstBits)
        return 1;
    const WORD* pSrcBits = (const WORD*)pSrc->Lock(nullptr);
    if (!pSrcBits)
    {
        pDst->Unlock();
        return 1;
    }
    const int nDstPitch = pDst->GetPitch();
    const int nSrcPitchPx = pSrc->GetPitch() / 2;
    const bool bPacked = nSrcPitchPx == w;
    const uint64_t qwMask = (uint64_t)(w - 1) << (kFixShift + s);
    const int32_t xMin = (int32_t)rc.left, xMax = (int32_t)rc.right;
    const WORD wKey = g_wKey;
    for (int y = nFirst; y < nLast; ++y)
    {
        const EdgeRow& l = g_leftEdge[y];
        const EdgeRow& r = g_rightEdge[y];
        int32_t xl = Clamp32(l.x >> kFixShift, xMin, xMax), xr = Clamp32(r.x >> kFixShift, xMin, xMax);
        if (xr <= xl)
            continue;
        int32_t lu = Clamp32(l.u, 0, uMaxFix), ru = Clamp32(r.u, 0, uMaxFix);
        int32_t lv = Clamp32(l.v, 0, vMaxFix), rv = Clamp32(r.v, 0, vMaxFix);
        int32_t u = lu, du = (ru - lu) / (xr - xl);
        // v moves in units of whole source rows (times the width), so one mask picks the row.
        const int64_t nRowScale = (int64_t)1 << s;
        int64_t v = lv * nRowScale, dv = (int64_t)((rv - lv) / (xr - xl)) * nRowScale;
        WORD* pOut = (WORD*)(pDstBits + (ptrdiff_t)y * nDstPitch) + xl;
        for (int32_t x = xl; x < xr; ++x, ++pOut, u += du, v += dv)
        {
            WORD px;
            if (bPacked)
                px = pSrcBits[(((uint64_t)v & qwMask) | (uint32_t)u) >> kFixShift];
            else
                px = pSrcBits[(size_t)(((v >> s) >> kFixShift) & (w - 1)) * nSrcPitchPx + (u >> kFixShift)];
            if (!bKeyed || px != wKey)
                *pOut = px;
        }
    }
    pSrc->Unlock();
    pDst->Unlock();
    return 1;
}

// Clips the quad against the whole destination and rasterises it.
int TexturedPolygonBlt16(CDirectSurf* pDst, CDirectSurf* pSrc, const Vertex* pQuad, bool bKeyed)
{
    ClipRect rc = SurfaceClip(pDst, 0, 0, (float)pDst->GetWidth(), (float)pDst->GetHeight());
    int n = 0;
    Vertex* pClipped = ClipPolygon(pQuad, 4, rc, &n);
    if (!pClipped)
        return 1;
    return RasterizeTexturedPolygon16(pDst, pSrc, pClipped, n, rc, bKeyed);
}

// The source rectangle (inclusive), or null for the whole source; false when it does not
// lie inside the source.
bool SourceRect(CDirectSurf* pSrc, const RECT* pSrcRect, RECT* pOut)
{
    RECT rc = {0, 0, pSrc->GetWidth() - 1, pSrc->GetHeight() - 1};
    if (pSrcRect)
        rc = *pSrcRect;
    auto inside = [](LONG a, LONG n) { return a >= 0 && a < n; };
    if (!inside(rc.left, pSrc->GetWidth()) || !inside(rc.right, pSrc->GetWidth()) ||
        !inside(rc.top, pSrc->GetHeight()) || !inside(rc.bottom, pSrc->GetHeight()))
        return false;
    *pOut = rc;
    return true;
}

void SetTexture(Vertex* pQuad, const RECT& rc)
{
    pQuad[0].u = (float)rc.left;
    pQuad[0].v = (float)rc.top;
    pQuad[1].u = (float)rc.right;
    pQuad[1].v = (float)rc.top;
    pQuad[2].u = (float)rc.right;
    pQuad[2].v = (float)rc.bottom;
    pQuad[3].u = (float)rc.left;
    pQuad[3].v = (float)rc.bottom;
}

bool CanBlit16(CDirectSurf* pDst, CDirectSurf* pSrc)
{
    return pSrc != pDst && Is16Bit(pDst) && Is16Bit(pSrc);
}

int RotateScaleBlt16(CDirectSurf* pDst, CDirectSurf* pSrc, const RECT* pSrcRect, int nCenterX, int nCenterY,
                     float fAngle, float fScale, bool bKeyed, WORD wKey)
{
    RECT rc;
    if (!CanBlit16(pDst, pSrc) || !SourceRect(pSrc, pSrcRect, &rc))
        return 0;
    g_wKey = wKey;
    const int w = pSrc->GetWidth(), h = pSrc->GetHeight();
    const int hw = w >> 1, hh = h >> 1;
    const float offsets[4][2] = {{(float)-hw, (float)-hh}, {(float)(w - hw), (float)-hh}, {(float)(w - hw), (float)(h - hh)},
                                 {(float)-hw, (float)(h - hh)}};
    const float a = -fAngle * kDegreesToRadians;
    const float c = cosf(a), sn = sinf(a);
    Vertex quad[4];
    for (int i = 0; i < 4; ++i)
    {
        float ox = offsets[i][0] * fScale, oy = offsets[i][1] * fScale;
        quad[i].x = ox * c + oy * sn + (float)nCenterX;
        quad[i].y = oy * c - ox * sn + (float)nCenterY;
    }
    SetTexture(quad, rc);
    return TexturedPolygonBlt16(pDst, pSrc, quad, bKeyed);
}

int DrawThickLine16(CDirectSurf* pDst, int x1, int y1, int x2, int y2, int nThickness, WORD wColor, const ClipRect& rcClip)
{
    const float dx = (float)x2 - (float)x1, dy = (float)y2 - (float)y1;
    const float length = sqrtf(dx * dx + dy * dy);
    const float half = (float)nThickness / 2.0f;
    const float corners[4][2] = {{-half, length}, {half, length}, {half, 0}, {-half, 0}};
    const float theta = kPi + atan2f(dx, dy);
    const float c = cosf(theta), sn = sinf(theta);
    Vertex poly[4];
    for (int i = 0; i < 4; ++i)
    {
        float x = corners[i][0], y = corners[i][1];
        poly[i].x = -y * sn - x * c + (float)x1;
        poly[i].y = -y * c + x * sn + (float)y1;
        poly[i].u = poly[i].v = 0;
    }
    int n = 0;
    Vertex* pPoly = ClipPolygon(poly, 4, rcClip, &n);
    if (!pPoly)
        return 1;
    ClampPolygon(pPoly, n, rcClip, 0, 0);
    int nFirst, nLast;
    if (!BuildEdges(pPoly, n, &nFirst, &nLast))
        return 1;
    BYTE* pBits = (BYTE*)pDst->Lock(nullptr);
    if (!pBits)
        return 1;
    const int nPitch = pDst->GetPitch();
    const int32_t xMin = (int32_t)rcClip.left, xMax = (int32_t)rcClip.right;
    for (int y = nFirst; y < nLast; ++y)
    {
        int32_t a = Clamp32(g_leftEdge[y].x >> kFixShift, xMin, xMax);
        int32_t b = Clamp32(g_rightEdge[y].x >> kFixShift, xMin, xMax);
        if (a > b)
        {
            int32_t t = a;
            a = b;
            b = t;
        }
        WORD* pRow = (WORD*)(pBits + (ptrdiff_t)y * nPitch);
        for (int32_t x = a; x < b; ++x)
            pRow[x] = wColor;
    }
    pDst->Unlock();
    return 1;
}
} // namespace

int CDirectSurf::BltScaled(CDirectSurf* pSrc, const RECT* pSrcRect, int nCenterX, int nCenterY, float fScale,
                           BOOL bKeyed, WORD wKey)
{
    RotateScaleBlt16(this, pSrc, pSrcRect, nCenterX, nCenterY, 0.0f, fScale, bKeyed != FALSE, wKey);
    return 1;
}

int CDirectSurf::BltRotated(CDirectSurf* pSrc, const RECT* pSrcRect, int nCenterX, int nCenterY, float fAngle,
                            BOOL bKeyed, WORD wKey)
{
    RotateScaleBlt16(this, pSrc, pSrcRect, nCenterX, nCenterY, fAngle, 1.0f, bKeyed != FALSE, wKey);
    return 1;
}

int CDirectSurf::BltRotatedScaled(CDirectSurf* pSrc, const RECT* pSrcRect, int nCenterX, int nCenterY, float fAngle,
                                  float fScale, BOOL bKeyed, WORD wKey)
{
    RotateScaleBlt16(this, pSrc, pSrcRect, nCenterX, nCenterY, fAngle, fScale, bKeyed != FALSE, wKey);
    return 1;
}

int CDirectSurf::BltStretched(CDirectSurf* pSrc, const RECT* pSrcRect, int nLeft, int nTop, int nRight, int nBottom,
                              BOOL bKeyed, WORD wKey)
{
    RECT rc;
    if (!CanBlit16(this, pSrc) || !SourceRect(pSrc, pSrcRect, &rc))
        return 1;
    g_wKey = wKey;
    Vertex quad[4] = {{(float)nLeft, (float)nTop, 0, 0},
                      {(float)nRight, (float)nTop, 0, 0},
                      {(float)nRight, (float)nBottom, 0, 0},
                      {(float)nLeft, (float)nBottom, 0, 0}};
    SetTexture(quad, rc);
    TexturedPolygonBlt16(this, pSrc, quad, bKeyed != FALSE);
    return 1;
}

int CDirectSurf::DrawThickLine(int x1, int y1, int x2, int y2, int nThickness, WORD wColor, int nClipLeft,
                               int nClipTop, int nClipRight, int nClipBottom)
{
    if (!Is16Bit(this))
        return 1;
    ClipRect rc = SurfaceClip(this, (float)nClipLeft, (float)nClipTop, (float)nClipRight, (float)nClipBottom);
    DrawThickLine16(this, x1, y1, x2, y2, nThickness, wColor, rc);
    return 1;
}
