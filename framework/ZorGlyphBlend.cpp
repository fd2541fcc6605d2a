/*
 * Builds target descriptions for three kinds of pixel buffer and blends one glyph's coverage
 * bitmap into a target in a chosen colour. Each target records its bytes, size, pitch, row
 * direction, format and per-channel shifts and losses. ZorBlendCoverage intersects the glyph with
 * the clip and the target, builds a 256-entry weight table from alpha and the gamma table, then
 * walks the visible rows. Byte-aligned 0x00RRGGBB targets take a fast path that blends red and
 * blue together in one word. Other layouts blend each channel through its shift and loss, and a
 * target with format kZorGlyphNone draws nothing.
 */
#include "framework/ZorGlyphBlend.h"

#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "platform/CPixelWorld.h"

namespace
{
// Channel order of the arrays: red, green, blue (the colour's bytes 0, 1 and 2).
const int kShift32[3] = {16, 8, 0};
// Zero losses: each channel keeps all 8 bits.
const int kNoLoss[3] = {0, 0, 0};

ZorGlyphTarget MakeTarget(BYTE* pBits, int nWidth, int nHeight, int nPitch, ZorGlyphFormat eFormat,
                          const int* pShift, const int* pLoss)
{
    ZorGlyphTarget t;
    t.pBits = pBits;
    t.nWidth = nWidth;
    t.nHeight = nHeight;
    t.nPitch = nPitch;
    t.bBottomUp = false;
    // A null buffer always yields kZorGlyphNone, so the blend returns at once.
    t.eFormat = pBits ? eFormat : kZorGlyphNone;
    for (int c = 0; c < 3; ++c)
    {
        t.nShift[c] = pShift[c];
        t.nLoss[c] = pLoss[c];
    }
    t.bOrAlpha = false;
    return t;
}

inline DWORD BlendChannel(DWORD dwOld, DWORD dwNew, DWORD w)
{
    // The sum of two rounded-down products never exceeds 254 for 8-bit inputs. For example, old
    // 200, new 0 and w 128 give 200 x 127 >> 8 = 99.
    return ((dwOld * (255 - w)) >> 8) + ((w * dwNew) >> 8);
}
} // namespace

ZorGlyphTarget ZorTargetFromImage(const ZorImage32& image)
{
    // The image counts its pitch in pixels; multiplying by 4 gives bytes.
    ZorGlyphTarget t = MakeTarget((BYTE*)image.pPixels, image.nWidth, image.nHeight, image.nPitch * 4,
                                  kZorGlyph32, kShift32, kNoLoss);
    t.bBottomUp = image.bBottomUp;
    return t;
}

ZorGlyphTarget ZorTargetFromWorld(CPixelWorld* pWorld)
{
    // Only 32-bit worlds can be drawn into; any other depth yields an empty target.
    if (!pWorld || pWorld->m_nDepth != 32)
        return MakeTarget(nullptr, 0, 0, 0, kZorGlyphNone, kShift32, kNoLoss);
    return MakeTarget(pWorld->m_pBits, pWorld->m_nWidth, pWorld->m_nHeight, pWorld->m_nRowBytes,
                      kZorGlyph32, kShift32, kNoLoss);
}

ZorGlyphTarget ZorTargetFromSurfaceBits(CDirectSurf* pSurf, void* pBits, bool bGLBacked)
{
    const DDDisplayFormat& f = DDGetDisplayFormat();
    int nShift[3] = {f.nRedShift, f.nGreenShift, f.nBlueShift};
    int nLoss[3] = {f.nRedLoss, f.nGreenLoss, f.nBlueLoss};
    ZorGlyphFormat eFormat = kZorGlyphNone;
    // A null surface switches on 0, so the format stays none.
    switch (pSurf ? pSurf->GetBitsPerPixel() : 0)
    {
    case 32:
        eFormat = kZorGlyph32;
        // A display of another depth says nothing about 32-bit pixels: use their own layout.
        if (nLoss[0] || nLoss[1] || nLoss[2] || nShift[0] % 8 || nShift[1] % 8 || nShift[2] % 8)
        {
            for (int c = 0; c < 3; ++c)
            {
                nShift[c] = kShift32[c];
                nLoss[c] = 0;
            }
        }
        break;
    case 24:
        eFormat = kZorGlyph24;
        break;
    case 16:
        // 555 is recognised by losses of 3 with red at shift 10, and 565 by red at shift 11 with
        // green losing 2. Any other 16-bit layout stays none.
        if (nLoss[0] == 3 && nLoss[1] == 3 && nLoss[2] == 3 && nShift[0] == 10 && nShift[1] == 5)
            eFormat = kZorGlyph555;
        else if (nLoss[0] == 3 && nLoss[1] == 2 && nLoss[2] == 3 && nShift[0] == 11 && nShift[1] == 5)
            eFormat = kZorGlyph565;
        break;
    default:
        break;
    }
    if (!pSurf)
        return MakeTarget(nullptr, 0, 0, 0, kZorGlyphNone, kShift32, kNoLoss);
    ZorGlyphTarget t = MakeTarget((BYTE*)pBits, pSurf->GetWidth(), pSurf->GetHeight(), pSurf->GetPitch(),
                                  eFormat, nShift, nLoss);
    // Alpha OR-ing applies only to 32-bit GL-backed surfaces.
    t.bOrAlpha = bGLBacked && eFormat == kZorGlyph32;
    return t;
}

void ZorBlendCoverage(const ZorGlyphTarget& t, const ZorCoverage& g, DWORD dwColour, BYTE nAlpha,
                      const BYTE* pGamma, bool bTwoLevel, const ZorClip& clip)
{
    if (t.eFormat == kZorGlyphNone || !t.pBits || !g.pRows || !pGamma)
        return;
    // Colour bytes 0, 1 and 2 are taken as red, green and blue.
    const DWORD dwCol[3] = {dwColour & 0xFF, (dwColour >> 8) & 0xFF, (dwColour >> 16) & 0xFF};
    // Visible part of the bitmap: inside the clip and the target, in 64-bit-safe ints.
    long long nMinX = clip.nLeft > 0 ? clip.nLeft : 0;
    long long nMaxX = clip.nRight < t.nWidth - 1 ? clip.nRight : t.nWidth - 1;
    long long nMinY = clip.nTop > 0 ? clip.nTop : 0;
    long long nMaxY = clip.nBottom < t.nHeight - 1 ? clip.nBottom : t.nHeight - 1;
    // Clip limits become glyph columns and rows. For example, nX0 = -3 with a clip starting at 0
    // gives nCol0 = 3, which skips the three columns left of the target.
    long long nCol0 = nMinX - g.nX0 > 0 ? nMinX - g.nX0 : 0;
    long long nCol1 = nMaxX - g.nX0 < g.nWidth - 1 ? nMaxX - g.nX0 : g.nWidth - 1;
    long long nRow0 = nMinY - g.nY0 > 0 ? nMinY - g.nY0 : 0;
    long long nRow1 = nMaxY - g.nY0 < g.nRows - 1 ? nMaxY - g.nY0 : g.nRows - 1;
    if (nCol0 > nCol1 || nRow0 > nRow1)
        return;

    const int nBytes = t.eFormat == kZorGlyph32 ? 4 : t.eFormat == kZorGlyph24 ? 3 : 2;
    // The byte offsets of red and green in a 24-bit pixel come from their shifts, and blue takes
    // the remaining one, since the offsets sum to 3. Shifts 16 and 8 give offsets 2, 1 and 0.
    int nByte24[3] = {t.nShift[0] / 8, t.nShift[1] / 8, 0};
    nByte24[2] = 3 - nByte24[0] - nByte24[1];
    // Marks the bits outside all three channels, which are kept as they are; with shifts 16, 8 and
    // 0 that is the top byte.
    const DWORD nKeep32 = ~((0xFFu << t.nShift[0]) | (0xFFu << t.nShift[1]) | (0xFFu << t.nShift[2]));
    // Weight of each coverage value, worked out once for the glyph.
    BYTE aWeight[256];
    for (DWORD nCov = 0; nCov < 256; ++nCov)
    {
        // For example, nAlpha 255 with coverage 128 gives nIndex = 255 x 128 >> 8 = 127, so the
        // weight is pGamma[127]; 565 keeps 127 itself.
        DWORD c = bTwoLevel ? (pGamma[(nAlpha * nCov) >> 8] >= 128 ? 255 : 0) : nCov;
        DWORD nIndex = (nAlpha * c) >> 8;
        aWeight[nCov] = (BYTE)(t.eFormat == kZorGlyph565 ? nIndex : pGamma[nIndex]);
    }
    if (t.eFormat == kZorGlyph32 && t.nShift[0] == 16 && t.nShift[1] == 8 && t.nShift[2] == 0)
    {
        // Red and blue blend side by side in one word (each product keeps to its 16 bits).
        const DWORD nColRB = (dwCol[0] << 16) | dwCol[2];
        for (long long row = nRow0; row <= nRow1; ++row)
        {
            const BYTE* pCov = g.pRows + row * g.nPitch;
            long long y = g.nY0 + row;
            DWORD* pLine = (DWORD*)(t.pBits + (t.bBottomUp ? t.nHeight - 1 - y : y) * t.nPitch);
            for (long long col = nCol0; col <= nCol1; ++col)
            {
                DWORD w = aWeight[pCov[col]];
                if (w == 0)
                    continue;
                DWORD& rPixel = pLine[g.nX0 + col];
                DWORD px = rPixel;
                // Each channel below 256 times a factor below 256 fits in 16 bits, so the red and
                // blue products never carry into each other. The mask after the shift drops the
                // bits that red's product leaves in blue's upper byte.
                DWORD rb = (((px & 0x00FF00FF) * (255 - w)) >> 8 & 0x00FF00FF) + ((nColRB * w) >> 8 & 0x00FF00FF);
                DWORD gr = ((((px >> 8) & 0xFF) * (255 - w)) >> 8) + ((dwCol[1] * w) >> 8);
                // The top byte is kept, then OR-ed with the weight for GL-backed targets.
                DWORD out = (px & 0xFF000000) | rb | (gr << 8);
                if (t.bOrAlpha)
                    out |= w << 24;
                rPixel = out;
            }
        }
        return;
    }
    for (long long row = nRow0; row <= nRow1; ++row)
    {
        const BYTE* pCov = g.pRows + row * g.nPitch;
        long long y = g.nY0 + row;
        // Bottom-up buffers store picture row y at memory row nHeight - 1 - y.
        long long yMem = t.bBottomUp ? t.nHeight - 1 - y : y;
        BYTE* pLine = t.pBits + yMem * t.nPitch;
        for (long long col = nCol0; col <= nCol1; ++col)
        {
            DWORD w = aWeight[pCov[col]];
            if (w == 0)
                continue;
            BYTE* p = pLine + (g.nX0 + col) * nBytes;
            if (t.eFormat == kZorGlyph32)
            {
                DWORD px = *(DWORD*)p;
                DWORD out = (px & nKeep32) |
                            BlendChannel((px >> t.nShift[0]) & 0xFF, dwCol[0], w) << t.nShift[0] |
                            BlendChannel((px >> t.nShift[1]) & 0xFF, dwCol[1], w) << t.nShift[1] |
                            BlendChannel((px >> t.nShift[2]) & 0xFF, dwCol[2], w) << t.nShift[2];
                if (t.bOrAlpha)
                    out |= w << 24;
                *(DWORD*)p = out;
            }
            else if (t.eFormat == kZorGlyph24)
            {
                // Blends each channel's byte in place at its own offset.
                for (int c = 0; c < 3; ++c)
                    p[nByte24[c]] = (BYTE)BlendChannel(p[nByte24[c]], dwCol[c], w);
            }
            else
            {
                WORD px = *(WORD*)p;
                WORD out = 0;
                for (int c = 0; c < 3; ++c)
                {
                    // Each channel is widened to 8 bits by its loss, blended, then narrowed back.
                    // For 565 red, that is mask 0x1F at shift 11 with loss 3.
                    DWORD nMask = 0xFFu >> t.nLoss[c];
                    DWORD nOld = ((px >> t.nShift[c]) & nMask) << t.nLoss[c];
                    DWORD nNew = BlendChannel(nOld, dwCol[c], w) >> t.nLoss[c];
                    out |= (WORD)((nNew & nMask) << t.nShift[c]);
                }
                // 555 keeps its unused top bit.
                if (t.eFormat == kZorGlyph555)
                    out |= px & 0x8000;
                *(WORD*)p = out;
            }
        }
    }
}
