/*
 * Implements the translucent-blit kernels by mapping each public BlendRow method onto one of three
 * file-local loops: Blend32 for 32-bit pixels, Blend24 for 24-bit pixels and Blend16 for both
 * 16-bit layouts. Each wrapper passes either the global alpha masked to 0..255 or kNoGlobal, and
 * the mirror forms also pass their mirror surface. Every loop walks the rectangle row by row and
 * moves the alpha-plane pointer by the row's pixels plus nAlphaSkip. 32-bit rows go to
 * DDBlendPlaneRow32. 24-bit rows are blended by arithmetic, and 16-bit rows through the red, green
 * and blue blend tables.
 */
#include "orv32/libs/DDrawMgr/CDirectSurfLowFuncs.h"

#include "orv32/libs/DDrawMgr/DDBlendTables.h"
#include "orv32/libs/DDrawMgr/DDRowKernels.h"

#include <cstring>

namespace
{
// A negative global makes Blend24 and Blend16 take their plain form, using each plane byte as it
// stands.
const int kNoGlobal = -1;

void Blend32(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop, int nBottom, BYTE* pDst,
             const BYTE* pSrc, int nGlobal, const BYTE* pAlpha, int nAlphaSkip, int nDstPitch, int nSrcPitch,
             BYTE* pMirror, int nMirrorPitch)
{
    // nLeft and nRight only give the pixel count per row; nDstX and nSrcX are added to the row
    // starts directly as byte offsets.
    int n = nRight - nLeft;
    for (int r = nTop, nDone = 0; r < nBottom; ++r, ++nDone)
    {
        BYTE* d = pDst + (ptrdiff_t)nDstPitch * r + nDstX;
        const BYTE* s = pSrc + (ptrdiff_t)nSrcPitch * (nSrcTop + nDone) + nSrcX;
        // The mirror row has the same position as the destination row, but uses the mirror's own
        // pitch; non-mirror callers pass null, so no mirror row is built.
        BYTE* m = pMirror ? pMirror + (ptrdiff_t)nMirrorPitch * r + nDstX : nullptr;
        DDBlendPlaneRow32(d, s, pAlpha, n, nGlobal, m);
        // The alpha plane runs in step with the rows and advances by the row's pixels plus the
        // skip, whatever the row pitches are.
        pAlpha += n + nAlphaSkip;
    }
}

void Blend24(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop, int nBottom, BYTE* pDst,
             const BYTE* pSrc, BYTE* pScratchA, BYTE* pScratchB, int nGlobal, int nRowBytes, const BYTE* pAlpha,
             int nAlphaSkip, int nDstPitch, int nSrcPitch)
{
    int n = nRight - nLeft;
    for (int r = nTop, nDone = 0; r < nBottom; ++r, ++nDone)
    {
        BYTE* d = pDst + (ptrdiff_t)nDstPitch * r + nDstX;
        // Every read of destination and source colours comes from these copies, so both scratch
        // buffers must hold nRowBytes, which is at least three bytes per pixel.
        memcpy(pScratchA, d, (size_t)nRowBytes);
        memcpy(pScratchB, pSrc + (ptrdiff_t)nSrcPitch * (nSrcTop + nDone) + nSrcX, (size_t)nRowBytes);
        for (int i = 0; i < n; ++i)
        {
            // With a global, the weight is the plane byte scaled down: plane 200 with global 128
            // gives 200*128/255 = 100.
            int a = nGlobal < 0 ? pAlpha[i] : pAlpha[i] * nGlobal / 255;
            const BYTE* dp = pScratchA + 3 * i;
            const BYTE* sp = pScratchB + 3 * i;
            // A zero weight leaves the destination pixel untouched. A weight of 255 copies the
            // source bytes exactly, without rounding.
            if (a == 0)
                continue;
            for (int c = 0; c < 3; ++c)
                d[3 * i + c] = a == 255 ? sp[c] : (BYTE)((dp[c] * (255 - a) + sp[c] * a) / 255);
        }
        pAlpha += n + nAlphaSkip;
    }
}

// The 16-bit kernels; b565 picks the channel layout, nGlobal < 0 the plain form.
void Blend16(bool b565, WORD* pDst, const WORD* pSrc, BYTE* pScratch, int nGlobal, const BYTE* pAlpha,
             int nAlphaSkip, int nDstSkip, int nSrcSkip, int nWidth, int nHeight, const WORD* pRed,
             const WORD* pGreen, const WORD* pBlue)
{
    // Each channel is read as 5 bits. For 565 the green shift of 6 takes the top 5 of its 6 bits,
    // and blue is always the low 5 bits.
    const int nRedShift = b565 ? 11 : 10, nGreenShift = b565 ? 6 : 5;
    // With a global of 128, g is 127. The plain form ignores g.
    int g = nGlobal < 0 ? 0 : (nGlobal - 1) & 0xFF;
    WORD* pRow = (WORD*)pScratch;
    for (int y = 0; y < nHeight; ++y)
    {
        // The destination row is copied first, so each blended pixel takes its destination colour
        // from the copy; the scratch buffer must hold nWidth words.
        memcpy(pRow, pDst, (size_t)nWidth * 2);
        for (int x = 0; x < nWidth; ++x)
        {
            int p = pAlpha[x];
            // k is the inverse weight: 255 means no source, so the pixel is skipped, and 0 means
            // full source, so it is copied.
            int k = 255 - (nGlobal < 0 ? p : p * g / 255);
            if (k == 255)
                continue;
            WORD s = pSrc[x];
            if (k == 0)
            {
                pDst[x] = s;
                continue;
            }
            WORD d = pRow[x];
            // The top five bits of k pick one of 32 table slices; for example, k = 200 gives slice
            // 25. Within a slice, the destination channel selects a block of kBlendValues entries
            // and the source channel selects the entry inside it.
            int nBase = (k >> 3) * kBlendSlice;
            int ir = nBase + ((d >> nRedShift) & 31) * kBlendValues + ((s >> nRedShift) & 31);
            int ig = nBase + ((d >> nGreenShift) & 31) * kBlendValues + ((s >> nGreenShift) & 31);
            int ib = nBase + (d & 31) * kBlendValues + (s & 31);
            // Each table entry is already in its channel's bit position, so OR joins the three
            // into one pixel.
            pDst[x] = (WORD)(pRed[ir] | pGreen[ig] | pBlue[ib]);
        }
        pAlpha += nWidth + nAlphaSkip;
        // The skips are counted in pixels (WORD units) and are passed after each row's nWidth
        // pixels.
        pDst += nWidth + nDstSkip;
        pSrc += nWidth + nSrcSkip;
    }
}
} // namespace

BOOL CDirectSurfLowFuncs::SupportsMirrorDepth(int)
{
    // Returns FALSE for every depth, whatever value is passed.
    return FALSE;
}

void CDirectSurfLowFuncs::BlendRow32Global(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop,
                                           int nBottom, BYTE* pDst, const BYTE* pSrc, BYTE*, BYTE*, int nGlobal,
                                           int, const BYTE* pAlpha, int nAlphaSkip, int nDstPitch, int nSrcPitch)
{
    // Masking keeps the global within 0..255, so the global forms never fall into the plain path.
    Blend32(nDstX, nSrcX, nSrcTop, nLeft, nRight, nTop, nBottom, pDst, pSrc, nGlobal & 0xFF, pAlpha, nAlphaSkip,
            nDstPitch, nSrcPitch, nullptr, 0);
}

void CDirectSurfLowFuncs::BlendRow32(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop, int nBottom,
                                     BYTE* pDst, const BYTE* pSrc, BYTE*, BYTE*, int, const BYTE* pAlpha,
                                     int nAlphaSkip, int nDstPitch, int nSrcPitch)
{
    Blend32(nDstX, nSrcX, nSrcTop, nLeft, nRight, nTop, nBottom, pDst, pSrc, kNoGlobal, pAlpha, nAlphaSkip, nDstPitch,
            nSrcPitch, nullptr, 0);
}

void CDirectSurfLowFuncs::BlendRow24Global(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop,
                                           int nBottom, BYTE* pDst, const BYTE* pSrc, BYTE* pScratchA,
                                           BYTE* pScratchB, int nGlobal, int nRowBytes, const BYTE* pAlpha,
                                           int nAlphaSkip, int nDstPitch, int nSrcPitch)
{
    Blend24(nDstX, nSrcX, nSrcTop, nLeft, nRight, nTop, nBottom, pDst, pSrc, pScratchA, pScratchB, nGlobal & 0xFF,
            nRowBytes, pAlpha, nAlphaSkip, nDstPitch, nSrcPitch);
}

void CDirectSurfLowFuncs::BlendRow24(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop, int nBottom,
                                     BYTE* pDst, const BYTE* pSrc, BYTE* pScratchA, BYTE* pScratchB, int nRowBytes,
                                     const BYTE* pAlpha, int nAlphaSkip, int nDstPitch, int nSrcPitch)
{
    Blend24(nDstX, nSrcX, nSrcTop, nLeft, nRight, nTop, nBottom, pDst, pSrc, pScratchA, pScratchB, kNoGlobal,
            nRowBytes, pAlpha, nAlphaSkip, nDstPitch, nSrcPitch);
}

void CDirectSurfLowFuncs::BlendRow555Global(int, int, int, int, WORD* pDst, const WORD* pSrc, BYTE* pScratch,
                                            int nGlobal, const BYTE* pAlpha, int nAlphaSkip, int nDstSkip,
                                            int nSrcSkip, int nWidth, int nHeight, const WORD* pRed,
                                            const WORD* pGreen, const WORD* pBlue)
{
    // The four leading coordinates are ignored; the rectangle is defined only by pDst, pSrc,
    // nWidth and nHeight.
    Blend16(false, pDst, pSrc, pScratch, nGlobal & 0xFF, pAlpha, nAlphaSkip, nDstSkip, nSrcSkip, nWidth, nHeight,
            pRed, pGreen, pBlue);
}

void CDirectSurfLowFuncs::BlendRow555(int, int, int, int, WORD* pDst, const WORD* pSrc, BYTE* pScratch,
                                      const BYTE* pAlpha, int nAlphaSkip, int nDstSkip, int nSrcSkip, int nWidth,
                                      int nHeight, const WORD* pRed, const WORD* pGreen, const WORD* pBlue)
{
    Blend16(false, pDst, pSrc, pScratch, kNoGlobal, pAlpha, nAlphaSkip, nDstSkip, nSrcSkip, nWidth, nHeight, pRed,
            pGreen, pBlue);
}

void CDirectSurfLowFuncs::BlendRow565Global(int, int, int, int, WORD* pDst, const WORD* pSrc, BYTE* pScratch,
                                            int nGlobal, const BYTE* pAlpha, int nAlphaSkip, int nDstSkip,
                                            int nSrcSkip, int nWidth, int nHeight, const WORD* pRed,
                                            const WORD* pGreen, const WORD* pBlue)
{
    Blend16(true, pDst, pSrc, pScratch, nGlobal & 0xFF, pAlpha, nAlphaSkip, nDstSkip, nSrcSkip, nWidth, nHeight,
            pRed, pGreen, pBlue);
}

void CDirectSurfLowFuncs::BlendRow565(int, int, int, int, WORD* pDst, const WORD* pSrc, BYTE* pScratch,
                                      const BYTE* pAlpha, int nAlphaSkip, int nDstSkip, int nSrcSkip, int nWidth,
                                      int nHeight, const WORD* pRed, const WORD* pGreen, const WORD* pBlue)
{
    Blend16(true, pDst, pSrc, pScratch, kNoGlobal, pAlpha, nAlphaSkip, nDstSkip, nSrcSkip, nWidth, nHeight, pRed,
            pGreen, pBlue);
}

void CDirectSurfLowFuncs::BlendRow32MirrorGlobal(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop,
                                                 int nBottom, BYTE* pDst, const BYTE* pSrc, BYTE*, BYTE*,
                                                 int nGlobal, int, const BYTE* pAlpha, int nAlphaSkip, int nDstPitch,
                                                 int nSrcPitch, BYTE* pMirror, int nMirrorPitch)
{
    Blend32(nDstX, nSrcX, nSrcTop, nLeft, nRight, nTop, nBottom, pDst, pSrc, nGlobal & 0xFF, pAlpha, nAlphaSkip,
            nDstPitch, nSrcPitch, pMirror, nMirrorPitch);
}

void CDirectSurfLowFuncs::BlendRow32Mirror(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop,
                                           int nBottom, BYTE* pDst, const BYTE* pSrc, BYTE*, BYTE*, int,
                                           const BYTE* pAlpha, int nAlphaSkip, int nDstPitch, int nSrcPitch,
                                           BYTE* pMirror, int nMirrorPitch)
{
    Blend32(nDstX, nSrcX, nSrcTop, nLeft, nRight, nTop, nBottom, pDst, pSrc, kNoGlobal, pAlpha, nAlphaSkip,
            nDstPitch, nSrcPitch, pMirror, nMirrorPitch);
}
