// CKitImage::Rotate2: every new pixel is sampled from the old picture at its position
// turned back about the centres of both pictures (with y from the top, a positive angle
// turns the picture counter-clockwise as seen). Right angles may be done as exact turns.
#include "lib/ImageKit/CKitImage.h"

#include "lib/ImageKit/KitPixelRows.h"
#include "lib/ImageKit/KitSampling.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
const double kPi = 3.14159265358979323846;
// An angle this close to a multiple of 90 degrees counts as that right angle.
const double kRightAngleSlack = 1e-4;
// Taps per side of the widest kernel (the truncated sinc, radius 4), with room to spare.
const int kMaxTaps = 12;

// The angle in 0..360.
double NormalAngle(float fAngle)
{
    // fmod keeps the sign of its first argument, so negative angles come back negative and are
    // moved up by one turn: -450 gives -90, which becomes 270.
    double a = fmod((double)fAngle, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

// 0 to 3 quarter turns for a right angle; -1 for any other angle.
int QuarterTurns(double a)
{
    // Rounds to the nearest multiple of 90 and accepts it only within kRightAngleSlack. For
    // example, 89.99995 gives q = 1 and counts as one quarter turn. 359.99999 gives q = 4, which
    // the modulo turns into 0, so no turn.
    double q = floor(a / 90.0 + 0.5);
    if (fabs(a - q * 90.0) > kRightAngleSlack)
        return -1;
    return (int)q % 4;
}

inline BYTE ToByte(double v)
{
    // Clamps to 0..255 and rounds halves up; 127.5 becomes 128.
    return v <= 0.0 ? 0 : v >= 255.0 ? 255 : (BYTE)(v + 0.5);
}

// The old picture as rows from the top of four-byte pixels, and how to sample it.
struct Sampler
{
    // Rows run from the top, W * H pixels of four bytes each.
    const BYTE* pPixels;
    long W, H;
    int nMethod, nOverflow;
    const KitFilter* pFilter;

    const BYTE* At(long x, long y) const
    {
        // The byte offset is (row * W + column) * 4, with each coordinate first passed through
        // KitOverflowIndex for the overflow mode. Bilinear and filter sampling ask for indexes
        // past the picture here, for example column x0 + 1 = W when sx lies on the last column.
        return pPixels + ((size_t)KitOverflowIndex(y, H, nOverflow) * W + KitOverflowIndex(x, W, nOverflow)) * 4;
    }

    // The pixel at (sx, sy), pixel centres at whole numbers; false when the position lies
    // outside and the overflow method gives a colour of its own instead.
    bool Sample(double sx, double sy, BYTE* pOut) const
    {
        // With pixel centres at whole numbers, the picture covers -0.5..W-0.5 across and
        // -0.5..H-0.5 down, so these are its outer edges.
        if (sx < -0.5 || sx > W - 0.5 || sy < -0.5 || sy > H - 0.5)
        {
            // Modes that supply their own colour return false so that Rotate2 fills the pixel with
            // abOutside. The other modes move the position back inside.
            if (KitOverflowGivesColor(nOverflow))
                return false;
            sx = KitOverflowPosition(sx, W, nOverflow);
            sy = KitOverflowPosition(sy, H, nOverflow);
        }
        if (nMethod == KIT_IM_NEAREST_NEIGHBOUR)
        {
            // Rounds to the nearest centre, halves going up: 2.5 picks column 3.
            memcpy(pOut, At((long)floor(sx + 0.5), (long)floor(sy + 0.5)), 4);
            return true;
        }
        if (nMethod == KIT_IM_BILINEAR)
        {
            // Weights come from the fractional parts. For sx = 2.25, x0 = 2 and fx = 0.25, giving
            // 0.75 of column 2 and 0.25 of column 3.
            double x0 = floor(sx), y0 = floor(sy), fx = sx - x0, fy = sy - y0;
            const BYTE* a0 = At((long)x0, (long)y0);
            const BYTE* a1 = At((long)x0 + 1, (long)y0);
            const BYTE* b0 = At((long)x0, (long)y0 + 1);
            const BYTE* b1 = At((long)x0 + 1, (long)y0 + 1);
            for (int c = 0; c < 4; ++c)
            {
                double top = a0[c] + (a1[c] - a0[c]) * fx;
                double bottom = b0[c] + (b1[c] - b0[c]) * fx;
                pOut[c] = ToByte(top + (bottom - top) * fy);
            }
            return true;
        }
        double r = pFilter->fRadius;
        // Takes every whole position within the filter radius. For r = 2 and sx = 3.3, x0 =
        // ceil(1.3) = 2 and the last tap is floor(5.3) = 5, so nx = 4.
        long x0 = (long)ceil(sx - r), y0 = (long)ceil(sy - r);
        long nx = (long)floor(sx + r) - x0 + 1, ny = (long)floor(sy + r) - y0 + 1;
        // The clamp keeps the counts within the fixed weight arrays below.
        nx = nx < 0 ? 0 : nx > kMaxTaps ? kMaxTaps : nx;
        ny = ny < 0 ? 0 : ny > kMaxTaps ? kMaxTaps : ny;
        double wx[kMaxTaps], wy[kMaxTaps];
        double fSumX = 0.0, fSumY = 0.0;
        for (long i = 0; i < nx; ++i)
            fSumX += wx[i] = pFilter->pfnWeight(fabs(x0 + i - sx));
        for (long j = 0; j < ny; ++j)
            fSumY += wy[j] = pFilter->pfnWeight(fabs(y0 + j - sy));
        // A weight sum near zero would make the normalisation below blow up, so the nearest pixel
        // is used instead.
        if (fabs(fSumX) < 1e-9 || fabs(fSumY) < 1e-9)
        {
            memcpy(pOut, At((long)floor(sx + 0.5), (long)floor(sy + 0.5)), 4);
            return true;
        }
        double v[4] = {0, 0, 0, 0};
        for (long j = 0; j < ny; ++j)
        {
            if (wy[j] == 0.0)
                continue;
            for (long i = 0; i < nx; ++i)
            {
                if (wx[i] == 0.0)
                    continue;
                const BYTE* p = At(x0 + i, y0 + j);
                double w = wx[i] * wy[j];
                for (int c = 0; c < 4; ++c)
                    v[c] += w * p[c];
            }
        }
        // The kernel is separable, so the total weight is the product of the two sums. Dividing by
        // it keeps flat areas at their level even when the taps do not sum to one.
        double fNorm = 1.0 / (fSumX * fSumY);
        for (int c = 0; c < 4; ++c)
            pOut[c] = ToByte(v[c] * fNorm);
        return true;
    }
};

// Frees its block on every return path of Rotate2, the early failures included.
struct Buffer
{
    BYTE* p = nullptr;
    ~Buffer() { free(p); }
};
} // namespace

// Returns the bounding box of the turned picture. For 100 x 50 at 30 degrees, c = 0.866 and s =
// 0.5, so w = ceil(86.6 + 25) = 112 and h = ceil(50 + 43.3) = 94.
void KitRotatedSize(DWORD dwWidth, DWORD dwHeight, float fAngle, bool bKeepSize, bool bOptimiseRightAngles,
                    uint64_t* pnWidth, uint64_t* pnHeight)
{
    *pnWidth = dwWidth;
    *pnHeight = dwHeight;
    // Keeping the size, or a NaN or infinite angle, leaves the size as it was.
    if (bKeepSize || !std::isfinite(fAngle))
        return;
    double a = NormalAngle(fAngle);
    int nQuarter = QuarterTurns(a);
    // An exact turn only swaps width and height, and only for an odd number of quarters.
    if (bOptimiseRightAngles && nQuarter >= 0)
    {
        if (nQuarter % 2)
        {
            *pnWidth = dwHeight;
            *pnHeight = dwWidth;
        }
        return;
    }
    double c = fabs(cos(a * kPi / 180.0)), s = fabs(sin(a * kPi / 180.0));
    // The small subtraction stops rounding noise from adding a column. At 90 degrees without the
    // exact path, cos is about 6e-17, and 50 plus that noise would otherwise ceil to 51.
    double w = ceil(dwWidth * c + dwHeight * s - 1e-6), h = ceil(dwWidth * s + dwHeight * c - 1e-6);
    *pnWidth = w < 1.0 ? 1 : (uint64_t)w;
    *pnHeight = h < 1.0 ? 1 : (uint64_t)h;
}

bool CKitImage::Rotate2(float fAngle, int nMethod, int nOverflow, RGBQUAD replacement, bool bOptimiseRightAngles,
                        bool bKeepSize)
{
    const KitFilter* pFilter = KitGetFilter(nMethod);
    // An unknown method yields no filter, so it is refused here before any work is done.
    if (!IsValid() || !std::isfinite(fAngle) || !pFilter || !KitOverflowValid(nOverflow))
        return false;
    double a = NormalAngle(fAngle);
    int nQuarter = QuarterTurns(a);
    // With bKeepSize, a quarter or three-quarter turn of a non-square picture cannot keep its size
    // as an exact turn, so it falls through to sampling. Zero quarters leaves the image unchanged
    // and succeeds.
    if (bOptimiseRightAngles && nQuarter >= 0 && (!bKeepSize || nQuarter % 2 == 0 || m_dwWidth == m_dwHeight))
    {
        switch (nQuarter)
        {
        case 1:
            return RotateLeft();
        case 2:
            return Rotate180();
        case 3:
            return RotateRight();
        default:
            return true;
        }
    }

    uint64_t nNewWidth, nNewHeight;
    KitRotatedSize(m_dwWidth, m_dwHeight, fAngle, bKeepSize, bOptimiseRightAngles, &nNewWidth, &nNewHeight);
    // Checking against kKitMaxSide first keeps the DWORD casts from truncating.
    if (nNewWidth > kKitMaxSide || nNewHeight > kKitMaxSide || !KitSizeAllowed((DWORD)nNewWidth, (DWORD)nNewHeight))
        return false;
    long W = m_dwWidth, H = m_dwHeight, w = (long)nNewWidth, h = (long)nNewHeight;
    CKitImage dst;
    // The alpha plane is made when the source has one or when transparent overflow must write
    // alpha 0.
    bool bAlpha = m_pAlpha || nOverflow == KIT_OM_TRANSPARENT;
    if (!dst.Create((DWORD)w, (DWORD)h, m_dwBpp, m_dwType) || (bAlpha && !dst.AlphaCreate()))
        return false;
    // The palette is copied so that 8-bit rows written into dst are matched against the source's
    // colours.
    memcpy(dst.m_abPalette, m_abPalette, sizeof(m_abPalette));
    Buffer pixels, row;
    if (!(pixels.p = (BYTE*)malloc((size_t)W * H * 4)) || !(row.p = (BYTE*)malloc((size_t)w * 4)))
        return false;
    // Kit rows count from the bottom, so source row H - 1 - y becomes row y of the top-down
    // buffer.
    for (long y = 0; y < H; ++y)
        KitReadRowBgra(*this, (DWORD)(H - 1 - y), pixels.p + (size_t)y * W * 4);

    // Opaque black is used for any colour-giving mode other than KIT_OM_COLOR and
    // KIT_OM_TRANSPARENT. KIT_OM_COLOR takes rgbReserved as alpha, and transparent overflow keeps
    // black with alpha 0.
    BYTE abOutside[4] = {0, 0, 0, 255};
    if (nOverflow == KIT_OM_COLOR)
    {
        abOutside[0] = replacement.rgbBlue;
        abOutside[1] = replacement.rgbGreen;
        abOutside[2] = replacement.rgbRed;
        abOutside[3] = replacement.rgbReserved;
    }
    else if (nOverflow == KIT_OM_TRANSPARENT)
        abOutside[3] = 0;

    Sampler sampler = {pixels.p, W, H, nMethod, nOverflow, pFilter};
    double fCos = cos(a * kPi / 180.0), fSin = sin(a * kPi / 180.0);
    // Centres lie between pixel centres. For W = 4, scx = 1.5.
    double scx = (W - 1) / 2.0, scy = (H - 1) / 2.0, dcx = (w - 1) / 2.0, dcy = (h - 1) / 2.0;
    for (long y = 0; y < h; ++y)
    {
        double v = y - dcy;
        for (long x = 0; x < w; ++x)
        {
            double u = x - dcx;
            BYTE* pOut = row.p + (size_t)x * 4;
            // Each new pixel samples the old picture at its offset from the new centre turned by
            // the angle. At 90 degrees, the pixel one to the right of the new centre (u = 1, v =
            // 0) reads the old pixel one row below the old centre.
            if (!sampler.Sample(scx + u * fCos - v * fSin, scy + u * fSin + v * fCos, pOut))
                memcpy(pOut, abOutside, 4);
        }
        KitWriteRowBgra(dst, (DWORD)(h - 1 - y), row.p);
    }
    // The image is replaced only after every row is written, so every earlier failure leaves it
    // untouched.
    TakeFrom(dst);
    return true;
}
