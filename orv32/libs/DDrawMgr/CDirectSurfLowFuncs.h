// The per-pixel alpha kernels of the translucent blits: each blends whole rectangles of
// a source into a destination by the source's alpha-plane bytes (optionally scaled by one
// global alpha), for 32- and 24-bit pixels by arithmetic and for 16-bit RGB555 / RGB565
// pixels through the blend tables. No clipping and no checks: every row, pointer and
// count comes from the caller, and scratch rows must hold a whole row. One object is made
// by CDirectSurf::SelectLowFuncs; no fields. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CDirectSurfLowFuncs
{
public:
    CDirectSurfLowFuncs() {}
    virtual ~CDirectSurfLowFuncs() {}

    // Whether the mirror kernels can be used for a depth: always false here.
    virtual BOOL SupportsMirrorDepth(int nBits);

    // 32 and 24 bits. Destination row r (nTop..nBottom-1) starts at pDst + nDstPitch * r +
    // nDstX; the matching source row at pSrc + nSrcPitch * (nSrcTop + rows done) + nSrcX.
    // Pixels per row: nRight - nLeft. The alpha pointer moves by the row's pixels plus
    // nAlphaSkip after each row. Global forms scale each plane byte by nGlobal / 255.
    virtual void BlendRow32Global(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop,
                                  int nBottom, BYTE* pDst, const BYTE* pSrc, BYTE* pScratchA,
                                  BYTE* pScratchB, int nGlobal, int nRowBytes, const BYTE* pAlpha,
                                  int nAlphaSkip, int nDstPitch, int nSrcPitch);
    virtual void BlendRow32(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop, int nBottom,
                            BYTE* pDst, const BYTE* pSrc, BYTE* pScratchA, BYTE* pScratchB, int nRowBytes,
                            const BYTE* pAlpha, int nAlphaSkip, int nDstPitch, int nSrcPitch);
    virtual void BlendRow24Global(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop,
                                  int nBottom, BYTE* pDst, const BYTE* pSrc, BYTE* pScratchA,
                                  BYTE* pScratchB, int nGlobal, int nRowBytes, const BYTE* pAlpha,
                                  int nAlphaSkip, int nDstPitch, int nSrcPitch);
    virtual void BlendRow24(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop, int nBottom,
                            BYTE* pDst, const BYTE* pSrc, BYTE* pScratchA, BYTE* pScratchB, int nRowBytes,
                            const BYTE* pAlpha, int nAlphaSkip, int nDstPitch, int nSrcPitch);

    // 16 bits: pDst and pSrc point at the rectangle's first pixels; the skips are pixels
    // (alpha bytes) to pass after each row; the tables are the three blend tables.
    virtual void BlendRow555Global(int nLeft, int nTop, int nRight, int nBottom, WORD* pDst, const WORD* pSrc,
                                   BYTE* pScratch, int nGlobal, const BYTE* pAlpha, int nAlphaSkip,
                                   int nDstSkip, int nSrcSkip, int nWidth, int nHeight, const WORD* pRed,
                                   const WORD* pGreen, const WORD* pBlue);
    virtual void BlendRow555(int nLeft, int nTop, int nRight, int nBottom, WORD* pDst, const WORD* pSrc,
                             BYTE* pScratch, const BYTE* pAlpha, int nAlphaSkip, int nDstSkip, int nSrcSkip,
                             int nWidth, int nHeight, const WORD* pRed, const WORD* pGreen, const WORD* pBlue);
    virtual void BlendRow565Global(int nLeft, int nTop, int nRight, int nBottom, WORD* pDst, const WORD* pSrc,
                                   BYTE* pScratch, int nGlobal, const BYTE* pAlpha, int nAlphaSkip,
                                   int nDstSkip, int nSrcSkip, int nWidth, int nHeight, const WORD* pRed,
                                   const WORD* pGreen, const WORD* pBlue);
    virtual void BlendRow565(int nLeft, int nTop, int nRight, int nBottom, WORD* pDst, const WORD* pSrc,
                             BYTE* pScratch, const BYTE* pAlpha, int nAlphaSkip, int nDstSkip, int nSrcSkip,
                             int nWidth, int nHeight, const WORD* pRed, const WORD* pGreen, const WORD* pBlue);

    // 32 bits, each changed colour byte also written to the mirror at the same place; the
    // fourth byte is left.
    virtual void BlendRow32MirrorGlobal(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop,
                                        int nBottom, BYTE* pDst, const BYTE* pSrc, BYTE* pScratchA,
                                        BYTE* pScratchB, int nGlobal, int nRowBytes, const BYTE* pAlpha,
                                        int nAlphaSkip, int nDstPitch, int nSrcPitch, BYTE* pMirror,
                                        int nMirrorPitch);
    virtual void BlendRow32Mirror(int nDstX, int nSrcX, int nSrcTop, int nLeft, int nRight, int nTop,
                                  int nBottom, BYTE* pDst, const BYTE* pSrc, BYTE* pScratchA, BYTE* pScratchB,
                                  int nRowBytes, const BYTE* pAlpha, int nAlphaSkip, int nDstPitch,
                                  int nSrcPitch, BYTE* pMirror, int nMirrorPitch);
};
