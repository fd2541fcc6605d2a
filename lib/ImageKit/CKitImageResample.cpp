// CKitImage::Resample2: nearest neighbour and bilinear sample the old picture directly; the
// other methods (and any method that averages a shrinking side) run one separable
// resampler: each side has a table of taps (source index and weight per new pixel), the
// new rows are weighted sums of old rows resampled along x, and those rows are kept in a
// small cache so that each is made about once. New pixel centres map onto old ones:
// position (i + 0.5) x old / new - 0.5.
#include "lib/ImageKit/CKitImage.h"

#include "lib/ImageKit/KitPixelRows.h"
#include "lib/ImageKit/KitSampling.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Old rows resampled along x that the cache keeps at most.
const long kMaxCachedRows = 16;

// Frees what it holds on every path.
template <typename T> struct Block
{
    T* p = nullptr;
    // Alloc does not zero the memory; every buffer here is written before it is read, and acc is
    // cleared for each row.
    bool Alloc(size_t n)
    {
        p = (T*)malloc(n * sizeof(T) + 1);
        return p != nullptr;
    }
    ~Block() { free(p); }
};

inline BYTE ToByte(double v)
{
    // Rounds to the nearest value: 127.5 becomes 128, and anything past either end clamps to 0 or
    // 255.
    return v <= 0.0 ? 0 : v >= 255.0 ? 255 : (BYTE)(v + 0.5);
}

// The taps of one side: for new pixel i, nCount[i] pairs from nFirst[i] on.
struct TapTable
{
    Block<long> first, count, index;
    Block<float> weight;
    long nMax = 0; // the most taps of one new pixel

    bool Build(long nOld, long nNew, const KitFilter& filter, bool bAverage, int nOverflow)
    {
        // fScale is old pixels per new pixel; when a shrinking side is averaged the filter is
        // stretched by that factor so that each new pixel weighs its whole footprint.
        double fScale = (double)nOld / nNew;
        double fStretch = bAverage && fScale > 1.0 ? fScale : 1.0;
        double fSupport = filter.fRadius * fStretch;
        // A window 2 x fSupport wide holds at most floor(2 x fSupport) + 1 whole positions, and
        // one spare is kept; fSupport 2 gives 6 taps per new pixel.
        long nPer = (long)floor(2.0 * fSupport) + 2;
        if (!first.Alloc(nNew) || !count.Alloc(nNew) || !index.Alloc((size_t)nNew * nPer) ||
            !weight.Alloc((size_t)nNew * nPer))
            return false;
        for (long i = 0; i < nNew; ++i)
        {
            // Example: 4 old to 2 new gives fScale 2 and centres 0.5 and 2.5; with fSupport 2, new
            // pixel 0 takes old positions -1 to 2.
            double c = (i + 0.5) * fScale - 0.5;
            long lo = (long)ceil(c - fSupport), hi = (long)floor(c + fSupport);
            // The window is cut to nPer so that it never writes into the next pixel's part of the
            // table.
            if (hi - lo + 1 > nPer)
                hi = lo + nPer - 1;
            long nAt = i * nPer, n = 0;
            double fSum = 0.0;
            for (long j = lo; j <= hi; ++j)
            {
                // The distance is divided by fStretch so that the filter's own radius spans the
                // stretched support.
                double w = filter.pfnWeight(fabs(j - c) / fStretch);
                if (w == 0.0)
                    continue;
                // Positions outside 0 to nOld - 1, such as -1 above, go through KitOverflowIndex
                // with the overflow method.
                index.p[nAt + n] = KitOverflowIndex(j, nOld, nOverflow);
                weight.p[nAt + n] = (float)w;
                fSum += w;
                ++n;
            }
            // Every weight zero, or weights that cancel out, would make the division below
            // meaningless.
            if (n == 0 || fabs(fSum) < 1e-9)
            {
                // No usable weight: the nearest pixel.
                index.p[nAt] = KitOverflowIndex(lround(c), nOld, nOverflow);
                weight.p[nAt] = 1.0f;
                n = 1;
                fSum = 1.0;
            }
            // The weights are scaled to sum to 1 so that a flat colour stays flat, even where taps
            // were skipped as zero.
            for (long k = 0; k < n; ++k)
                weight.p[nAt + k] = (float)(weight.p[nAt + k] / fSum);
            first.p[i] = nAt;
            count.p[i] = n;
            if (n > nMax)
                nMax = n;
        }
        return true;
    }
};

bool ResampleNearest(const CKitImage& src, CKitImage& dst)
{
    DWORD W = src.GetWidth(), H = src.GetHeight(), w = dst.GetWidth(), h = dst.GetHeight();
    Block<BYTE> in, out;
    Block<DWORD> column;
    if (!in.Alloc((size_t)W * 4) || !out.Alloc((size_t)w * 4) || !column.Alloc(w))
        return false;
    for (DWORD x = 0; x < w; ++x)
        column.p[x] = (DWORD)(((2 * (uint64_t)x + 1) * W) / (2 * (uint64_t)w));
    DWORD nLoaded = (DWORD)-1;
    for (DWORD r = 0; r < h; ++r)
    {
        DWORD sr = (DWORD)(((2 * (uint64_t)r + 1) * H) / (2 * (uint64_t)h));
        // When a side grows, consecutive new rows often share a source row, which is then read
        // only once.
        if (sr != nLoaded)
        {
            KitReadRowBgra(src, sr, in.p);
            nLoaded = sr;
        }
        for (DWORD x = 0; x < w; ++x)
            memcpy(out.p + (size_t)x * 4, in.p + (size_t)column.p[x] * 4, 4);
        KitWriteRowBgra(dst, r, out.p);
    }
    return true;
}

// Source pixel pair and weight of the second for each new position along one side.
struct LinearTaps
{
    Block<long> i0, i1;
    Block<double> f;
    bool Build(long nOld, long nNew, int nOverflow)
    {
        if (!i0.Alloc(nNew) || !i1.Alloc(nNew) || !f.Alloc(nNew))
            return false;
        double fScale = (double)nOld / nNew;
        for (long i = 0; i < nNew; ++i)
        {
            double c = (i + 0.5) * fScale - 0.5;
            double c0 = floor(c);
            i0.p[i] = KitOverflowIndex((long)c0, nOld, nOverflow);
            i1.p[i] = KitOverflowIndex((long)c0 + 1, nOld, nOverflow);
            // Example: 2 old to 4 new gives c = -0.25 for new pixel 0, so c0 = -1 and f = 0.75,
            // with the pair (-1, 0) passed through KitOverflowIndex.
            f.p[i] = c - c0;
        }
        return true;
    }
};

bool ResampleBilinear(const CKitImage& src, CKitImage& dst, int nOverflow)
{
    long W = src.GetWidth(), H = src.GetHeight(), w = dst.GetWidth(), h = dst.GetHeight();
    LinearTaps xs, ys;
    Block<BYTE> row0, row1, out;
    if (!xs.Build(W, w, nOverflow) || !ys.Build(H, h, nOverflow) || !row0.Alloc((size_t)W * 4) ||
        !row1.Alloc((size_t)W * 4) || !out.Alloc((size_t)w * 4))
        return false;
    for (long r = 0; r < h; ++r)
    {
        KitReadRowBgra(src, ys.i0.p[r], row0.p);
        KitReadRowBgra(src, ys.i1.p[r], row1.p);
        double fy = ys.f.p[r];
        for (long x = 0; x < w; ++x)
        {
            const BYTE* a0 = row0.p + xs.i0.p[x] * 4;
            const BYTE* a1 = row0.p + xs.i1.p[x] * 4;
            const BYTE* b0 = row1.p + xs.i0.p[x] * 4;
            const BYTE* b1 = row1.p + xs.i1.p[x] * 4;
            double fx = xs.f.p[x];
            for (int c = 0; c < 4; ++c)
            {
                // All four channels, alpha included, are interpolated along x in both rows and
                // then between the rows along y.
                double top = a0[c] + (a1[c] - a0[c]) * fx;
                double bottom = b0[c] + (b1[c] - b0[c]) * fx;
                out.p[x * 4 + c] = ToByte(top + (bottom - top) * fy);
            }
        }
        KitWriteRowBgra(dst, (DWORD)r, out.p);
    }
    return true;
}

bool ResampleSeparable(const CKitImage& src, CKitImage& dst, const KitFilter& filter, bool bAverage, int nOverflow)
{
    long W = src.GetWidth(), H = src.GetHeight(), w = dst.GetWidth(), h = dst.GetHeight();
    TapTable xs, ys;
    if (!xs.Build(W, w, filter, bAverage, nOverflow) || !ys.Build(H, h, filter, bAverage, nOverflow))
        return false;
    // No more slots than the most taps of one new row, and never more than kMaxCachedRows.
    long nSlots = ys.nMax < kMaxCachedRows ? ys.nMax : kMaxCachedRows;
    Block<BYTE> in, out;
    Block<float> cache, acc;
    Block<long> tag;
    if (!in.Alloc((size_t)W * 4) || !out.Alloc((size_t)w * 4) || !cache.Alloc((size_t)nSlots * w * 4) ||
        !acc.Alloc((size_t)w * 4) || !tag.Alloc(nSlots))
        return false;
    for (long s = 0; s < nSlots; ++s)
        tag.p[s] = -1;

    for (long r = 0; r < h; ++r)
    {
        memset(acc.p, 0, (size_t)w * 4 * sizeof(float));
        for (long t = 0; t < ys.count.p[r]; ++t)
        {
            long j = ys.index.p[ys.first.p[r] + t];
            float wy = ys.weight.p[ys.first.p[r] + t];
            // Old row j lives in slot j mod nSlots and the tag records which row a slot holds, so
            // a later new row that needs the same old row reuses it; a slot is refilled only when
            // another row has taken it.
            long s = j % nSlots;
            float* pRow = cache.p + (size_t)s * w * 4;
            if (tag.p[s] != j)
            {
                // Old row j resampled along x.
                KitReadRowBgra(src, (DWORD)j, in.p);
                for (long x = 0; x < w; ++x)
                {
                    // The pass along x stays in float and the rows are rounded only once, after
                    // the pass along y.
                    float v[4] = {0, 0, 0, 0};
                    for (long k = 0; k < xs.count.p[x]; ++k)
                    {
                        const BYTE* p = in.p + xs.index.p[xs.first.p[x] + k] * 4;
                        float wx = xs.weight.p[xs.first.p[x] + k];
                        v[0] += wx * p[0];
                        v[1] += wx * p[1];
                        v[2] += wx * p[2];
                        v[3] += wx * p[3];
                    }
                    memcpy(pRow + x * 4, v, sizeof(v));
                }
                tag.p[s] = j;
            }
            for (long k = 0; k < w * 4; ++k)
                acc.p[k] += wy * pRow[k];
        }
        for (long k = 0; k < w * 4; ++k)
            out.p[k] = ToByte(acc.p[k]);
        KitWriteRowBgra(dst, (DWORD)r, out.p);
    }
    return true;
}
} // namespace

bool CKitImage::Resample2(long nNewWidth, long nNewHeight, int nMethod, int nOverflow, bool bDisableAveraging)
{
    const KitFilter* pFilter = KitGetFilter(nMethod);
    if (!IsValid() || !pFilter || !KitOverflowValid(nOverflow) || nNewWidth < 1 || nNewHeight < 1 ||
        !KitSizeAllowed((DWORD)nNewWidth, (DWORD)nNewHeight))
        return false;
    CKitImage dst;
    // Building into dst means every failure returns with this picture unchanged; the palette is
    // copied so that 8-bit writes pick from the same entries.
    if (!dst.Create((DWORD)nNewWidth, (DWORD)nNewHeight, m_dwBpp, m_dwType) || (m_pAlpha && !dst.AlphaCreate()))
        return false;
    memcpy(dst.m_abPalette, m_abPalette, sizeof(m_abPalette));

    // Averaging is chosen when either side shrinks; a side that grows still gets no stretch,
    // because TapTable::Build stretches only where fScale exceeds 1.
    bool bAverage = !bDisableAveraging && ((DWORD)nNewWidth < m_dwWidth || (DWORD)nNewHeight < m_dwHeight);
    bool bOk;
    // Nearest neighbour and bilinear take their direct paths only without averaging; otherwise
    // their filter from KitGetFilter runs through the separable resampler.
    if (nMethod == KIT_IM_NEAREST_NEIGHBOUR && !bAverage)
        bOk = ResampleNearest(*this, dst);
    else if (nMethod == KIT_IM_BILINEAR && !bAverage)
        bOk = ResampleBilinear(*this, dst, nOverflow);
    else
        bOk = ResampleSeparable(*this, dst, *pFilter, bAverage, nOverflow);
    if (!bOk)
        return false;
    // The new picture, alpha plane included, replaces the old one only once every row is written.
    TakeFrom(dst);
    return true;
}
