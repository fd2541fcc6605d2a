// CDirectSurf: filling a surface from image data, row copies, converters between depths
// and the two run-length decoders.
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include "orv32/libs/DDrawMgr/DDColorKey.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include <cstring>

namespace
{
// The locked surface being filled.
struct FillTarget
{
    BYTE* pBits;
    ptrdiff_t nPitch;
    int nWidth;
    int nHeight;
};

// Calls fn(surface row, source row) for every row in source order; source rows are
// nSrcStride bytes apart.
template <typename RowFn>
void ForEachRow(const FillTarget& t, const BYTE* pSrc, size_t nSrcStride, int nOrder, RowFn fn)
{
    for (int r = 0; r < t.nHeight; ++r)
    {
        int y = nOrder == DIRSURF_ROWS_BOTTOM_UP ? t.nHeight - 1 - r : r;
        fn(t.pBits + (ptrdiff_t)y * t.nPitch, pSrc + (size_t)r * nSrcStride);
    }
}

inline WORD Read16(const BYTE* p)
{
    WORD w;
    memcpy(&w, p, sizeof(w));
    return w;
}

inline void Write16(BYTE* p, WORD w)
{
    memcpy(p, &w, sizeof(w));
}

inline void Write32(BYTE* p, DWORD v)
{
    memcpy(p, &v, sizeof(v));
}

const DWORD kOpaque = 0xFF000000;

// A 32-bit pixel of the given colour: alpha 0 when the engine's transparent colour is set
// and matches it, else 255.
inline DWORD KeyedPixel(DWORD dwKey, BYTE red, BYTE green, BYTE blue)
{
    DWORD rgb = ((DWORD)red << 16) | ((DWORD)green << 8) | blue;
    bool bKeyed = dwKey != 0 && red == DDKeyRed(dwKey) && green == DDKeyGreen(dwKey) && blue == DDKeyBlue(dwKey);
    return bKeyed ? rgb : (rgb | kOpaque);
}
} // namespace

// Locks for a fill, runs fn on the target, unlocks and pushes the copy. The picture is new:
// its alpha bytes mean nothing until a loader that keeps alpha says so, and the device
// surface learns whether it came out opaque. 1 / 0.
template <typename Fn>
static int FillLocked(CDirectSurf* pSurf, Fn fn)
{
    BYTE* pBits = (BYTE*)pSurf->LockAny(nullptr);
    if (!pBits)
        return 0;
    FillTarget t = {pBits, (ptrdiff_t)pSurf->GetPitch(), pSurf->GetWidth(), pSurf->GetHeight()};
    fn(t);
    pSurf->UnlockAny(nullptr, TRUE);
    pSurf->SetAlphaChannel(FALSE);
    if (pSurf->GetSurface())
        pSurf->GetSurface()->CheckOpaque();
    return 1;
}

int CDirectSurf::ConvertFrom(const BYTE* pSrc, int nSrcBits, const BYTE* pPalette, int nOrder)
{
    int nDst = m_nBitsPerPixel;
    if (nDst == nSrcBits)
        return CopyRowsFrom(pSrc, nOrder);
    if (nDst == 8 && nSrcBits == 16)
        return Convert16To8(pSrc, pPalette, nOrder);
    if (nDst == 8 && nSrcBits == 24)
        return Convert24To8(pSrc, pPalette, nOrder);
    if (nDst == 16 && nSrcBits == 8)
        return Convert8To16(pSrc, pPalette, nOrder);
    if (nDst == 16 && nSrcBits == 24)
        return Convert24To16(pSrc, nOrder);
    if (nDst == 24 && nSrcBits == 8)
        return Convert8To24(pSrc, pPalette, nOrder);
    if (nDst == 24 && nSrcBits == 16)
        return Convert16To24(pSrc, nOrder);
    if (nDst == 32 && nSrcBits == 8)
        return Convert8To32(pSrc, pPalette, nOrder);
    if (nDst == 32 && nSrcBits == 24)
        return Convert24To32(pSrc, nOrder);
    return 0;
}

int CDirectSurf::CopyRowsFrom(const BYTE* pSrc, int nOrder)
{
    size_t nRow = (size_t)m_nRowLength;
    size_t nStride = m_nSourceRowStride ? (size_t)m_nSourceRowStride : nRow;
    return FillLocked(this, [&](const FillTarget& t) {
        ForEachRow(t, pSrc, nStride, nOrder, [&](BYTE* d, const BYTE* s) { memcpy(d, s, nRow); });
    });
}

int CDirectSurf::Convert16To8(const BYTE* pSrc, const BYTE* pPalette, int nOrder)
{
    if (!pPalette || m_nBitsPerPixel != 8)
        return 0;
    return FillLocked(this, [&](const FillTarget& t) {
        ForEachRow(t, pSrc, (size_t)t.nWidth * 2, nOrder, [&](BYTE* d, const BYTE* s) {
            for (int x = 0; x < t.nWidth; ++x)
            {
                BYTE r, g, b;
                UnpackPixel16(Read16(s + 2 * x), &r, &g, &b);
                d[x] = (BYTE)FindNearestPaletteIndex(pPalette, r, g, b);
            }
        });
    });
}

int CDirectSurf::Convert24To8(const BYTE* pSrc, const BYTE* pPalette, int nOrder)
{
    if (!pPalette || m_nBitsPerPixel != 8)
        return 0;
    return FillLocked(this, [&](const FillTarget& t) {
        size_t nStride = m_nSourceRowStride ? (size_t)m_nSourceRowStride : (size_t)t.nWidth * 3;
        ForEachRow(t, pSrc, nStride, nOrder, [&](BYTE* d, const BYTE* s) {
            for (int x = 0; x < t.nWidth; ++x, s += 3)
                d[x] = (BYTE)FindNearestPaletteIndex(pPalette, s[2], s[1], s[0]);
        });
    });
}

int CDirectSurf::Convert8To16(const BYTE* pSrc, const BYTE* pPalette, int nOrder)
{
    if (!pPalette || m_nBitsPerPixel != 16)
        return 0;
    WORD table[kPaletteEntries];
    for (int k = 0; k < kPaletteEntries; ++k)
    {
        const BYTE* e = pPalette + k * kPaletteEntryBytes;
        table[k] = MakePixel16(e[0], e[1], e[2]);
    }
    return FillLocked(this, [&](const FillTarget& t) {
        ForEachRow(t, pSrc, (size_t)t.nWidth, nOrder, [&](BYTE* d, const BYTE* s) {
            for (int x = 0; x < t.nWidth; ++x)
                Write16(d + 2 * x, table[s[x]]);
        });
    });
}

int CDirectSurf::Convert24To16(const BYTE* pSrc, int nOrder)
{
    if (m_nBitsPerPixel != 16)
        return 0;
    bool bBottomUp = nOrder == DIRSURF_ROWS_BOTTOM_UP;
    return FillLocked(this, [&](const FillTarget& t) {
        size_t nStride = m_nSourceRowStride ? (size_t)m_nSourceRowStride : (size_t)t.nWidth * 3;
        ForEachRow(t, pSrc, nStride, nOrder, [&](BYTE* d, const BYTE* s) {
            for (int x = 0; x < t.nWidth; ++x, s += 3)
                Write16(d + 2 * x, bBottomUp ? MakePixel16(s[2], s[1], s[0]) : MakePixel16(s[0], s[1], s[2]));
        });
    });
}

int CDirectSurf::Convert8To24(const BYTE* pSrc, const BYTE* pPalette, int nOrder)
{
    if (!pPalette || m_nBitsPerPixel != 24)
        return 0;
    return FillLocked(this, [&](const FillTarget& t) {
        ForEachRow(t, pSrc, (size_t)t.nWidth, nOrder, [&](BYTE* d, const BYTE* s) {
            for (int x = 0; x < t.nWidth; ++x, d += 3)
            {
                const BYTE* e = pPalette + s[x] * kPaletteEntryBytes;
                d[0] = e[2];
                d[1] = e[1];
                d[2] = e[0];
            }
        });
    });
}

int CDirectSurf::Convert16To24(const BYTE* pSrc, int nOrder)
{
    if (m_nBitsPerPixel != 24)
        return 0;
    // 24-bit pixels hold blue, green, red in memory, as the 8-bit conversion writes them.
    return FillLocked(this, [&](const FillTarget& t) {
        ForEachRow(t, pSrc, (size_t)t.nWidth * 2, nOrder, [&](BYTE* d, const BYTE* s) {
            for (int x = 0; x < t.nWidth; ++x, d += 3)
            {
                BYTE r, g, b;
                UnpackPixel16(Read16(s + 2 * x), &r, &g, &b);
                d[0] = b;
                d[1] = g;
                d[2] = r;
            }
        });
    });
}

int CDirectSurf::Convert8To32(const BYTE* pSrc, const BYTE* pPalette, int nOrder)
{
    if (!pPalette || m_nBitsPerPixel != 32)
        return 0;
    DWORD dwKey = DDGetEngineColorKey();
    DWORD table[kPaletteEntries];
    for (int k = 0; k < kPaletteEntries; ++k)
    {
        const BYTE* e = pPalette + k * kPaletteEntryBytes;
        table[k] = KeyedPixel(dwKey, e[0], e[1], e[2]);
    }
    return FillLocked(this, [&](const FillTarget& t) {
        ForEachRow(t, pSrc, (size_t)t.nWidth, nOrder, [&](BYTE* d, const BYTE* s) {
            for (int x = 0; x < t.nWidth; ++x)
                Write32(d + 4 * x, table[s[x]]);
        });
    });
}

int CDirectSurf::Convert24To32(const BYTE* pSrc, int nOrder)
{
    if (m_nBitsPerPixel != 32)
        return 0;
    DWORD dwKey = DDGetEngineColorKey();
    // Rows read bottom-up with a stride are the imaging kit's blue, green, red rows.
    bool bBgr = nOrder == DIRSURF_ROWS_BOTTOM_UP && m_nSourceRowStride != 0;
    return FillLocked(this, [&](const FillTarget& t) {
        size_t nStride = m_nSourceRowStride ? (size_t)m_nSourceRowStride : (size_t)t.nWidth * 3;
        ForEachRow(t, pSrc, nStride, nOrder, [&](BYTE* d, const BYTE* s) {
            for (int x = 0; x < t.nWidth; ++x, s += 3)
            {
                DWORD p = bBgr ? KeyedPixel(dwKey, s[2], s[1], s[0]) : KeyedPixel(dwKey, s[0], s[1], s[2]);
                Write32(d + 4 * x, p);
            }
        });
    });
}

namespace
{
// Reads the run-length code stream: a byte below 0xC0 is one literal value, otherwise
// its low six bits count repeats of the next byte.
class RleReader
{
public:
    explicit RleReader(const BYTE* pData) : m_p(pData) {}

    // Fills nCount values of a line into pOut (nStep bytes apart) when pOut is given;
    // the values past nStore are decoded and dropped.
    void Line(BYTE* pOut, int nStep, int nStore, int nCount)
    {
        for (int i = 0; i < nCount; ++i)
        {
            BYTE v = Next();
            if (pOut && i < nStore)
                pOut[(ptrdiff_t)i * nStep] = v;
        }
    }

private:
    BYTE Next()
    {
        while (m_nLeft == 0) // a run of no values is read over
        {
            BYTE b = *m_p++;
            if ((b & 0xC0) < 0xC0)
                return b;
            m_nLeft = b & 0x3F;
            m_value = *m_p++;
        }
        --m_nLeft;
        return m_value;
    }

    const BYTE* m_p;
    int m_nLeft = 0;
    BYTE m_value = 0;
};
} // namespace

int CDirectSurf::DecodeRle8(const BYTE* pData)
{
    if (!pData || m_nBitsPerPixel != 8)
        return 0;
    return FillLocked(this, [&](const FillTarget& t) {
        RleReader rle(pData);
        int nLine = (t.nWidth + 1) & ~1;
        for (int y = 0; y < t.nHeight; ++y)
            rle.Line(t.pBits + (ptrdiff_t)y * t.nPitch, 1, t.nWidth, nLine);
    });
}

int CDirectSurf::DecodeRle24(const BYTE* pData)
{
    if (!pData || m_nBitsPerPixel != 24)
        return 0;
    return FillLocked(this, [&](const FillTarget& t) {
        RleReader rle(pData);
        int nLine = (t.nWidth + 1) & ~1;
        for (int y = 0; y < t.nHeight; ++y)
        {
            BYTE* pRow = t.pBits + (ptrdiff_t)y * t.nPitch;
            for (int nPlane = 2; nPlane >= 0; --nPlane)
                rle.Line(pRow + nPlane, 3, t.nWidth, nLine);
        }
    });
}
