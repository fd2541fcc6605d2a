/*
 * Converts between bytes and the run-length code in both directions. RleDecodeLines reads one code
 * at a time and spreads each run over fixed-length lines, keeping only a prefix of each line.
 * RleEncodeRows scans each row for equal bytes and writes either a literal byte or a
 * mark-and-count pair. RleCanHold gives a loose upper bound so impossible sizes are refused early.
 */
#include "lib/ImageKit/KitRle.h"

#include "lib/ImageKit/CKitImage.h"

#include <cstring>

bool RleCanHold(DWORD dwSrcSize, uint64_t nValues)
{
    // Only a code pair expands, and it gives at most 63 values. So 63 values per source byte is a
    // loose ceiling. The product is taken in 64 bits so it cannot wrap.
    return nValues <= (uint64_t)dwSrcSize * kRleCountMask;
}

bool RleDecodeLines(const BYTE* pSrc, DWORD dwSrcSize, DWORD nLineValues, DWORD nKeep, DWORD nLines, BYTE* pDst)
{
    if (nKeep > nLineValues)
        return false;
    DWORD nPos = 0;
    DWORD nCol = 0;  // value position in the current line
    DWORD nLine = 0;
    BYTE* pOut = pDst;
    while (nLine < nLines)
    {
        if (nPos >= dwSrcSize)
            return false;
        BYTE b = pSrc[nPos++];
        DWORD nCount = 1;
        BYTE value = b;
        if ((b & kRleRunMark) == kRleRunMark)
        {
            if (nPos >= dwSrcSize)
                return false;
            nCount = b & kRleCountMask;
            value = pSrc[nPos++];
        }
        while (nCount > 0 && nLine < nLines)
        {
            // A run may end a line and spill into the next. For example, with 10 values per line,
            // nKeep 8, nCol 6 and a run of 7: the span is 4, only 2 are stored (columns 6 and 7),
            // the line closes, and 3 values carry over.
            DWORD nSpan = nLineValues - nCol;
            if (nSpan > nCount)
                nSpan = nCount;
            if (nCol < nKeep)
            {
                DWORD nStore = nKeep - nCol < nSpan ? nKeep - nCol : nSpan;
                memset(pOut + nCol, value, nStore);
            }
            nCol += nSpan;
            nCount -= nSpan;
            if (nCol == nLineValues)
            {
                nCol = 0;
                ++nLine;
                // The output steps by nKeep rather than nLineValues, so the dropped tails leave no
                // gaps in pDst.
                pOut += nKeep;
            }
        }
    }
    return true;
}

bool RleEncodeRows(const BYTE* pPixels, DWORD nWidth, DWORD nHeight, CArray<BYTE>& out)
{
    for (DWORD y = 0; y < nHeight; ++y)
    {
        const BYTE* pRow = pPixels + (size_t)y * nWidth;
        for (DWORD x = 0; x < nWidth;)
        {
            DWORD n = 1;
            // A run stops at the row end or at 62 bytes, whichever comes first.
            while (x + n < nWidth && n < kRleCountMask && pRow[x + n] == pRow[x])
                ++n;
            BYTE v = pRow[x];
            // A single byte with both top bits set must be written as a pair with count 1.
            // Otherwise the decoder would read it as a run mark.
            if (n == 1 && (v & kRleRunMark) != kRleRunMark)
            {
                if (!KitAppend(out, &v, 1))
                    return false;
            }
            else
            {
                BYTE pair[2] = {(BYTE)(kRleRunMark | n), v};
                if (!KitAppend(out, pair, 2))
                    return false;
            }
            x += n;
        }
    }
    return true;
}
