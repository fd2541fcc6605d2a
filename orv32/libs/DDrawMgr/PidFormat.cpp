/*
 * Reads the 32-byte PID header, converts 8-bit pixel rows to and from the transparent-run coding,
 * and assembles or writes a whole file. Every multi-byte field is a little-endian word, read and
 * written through the two helpers below, so the layout does not depend on the host's byte order.
 * PidEncodeRuns produces the coded bytes that PidBuildFile places after the header. PidDecodeRuns
 * reverses that coding for a reader that has already learned the size from PidReadHeader. None of
 * the functions keeps state between calls.
 */
#include "orv32/libs/DDrawMgr/PidFormat.h"

#include "lib/ImageKit/CKitImage.h"
#include "platform/CFile.h"

#include <cstring>

namespace
{
// Little-endian: the bytes 01 00 00 00 give 1 on any host.
inline DWORD ReadU32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

// Inverse of ReadU32: 0x00000102 is stored as 02 01 00 00.
inline void PutU32(BYTE* p, DWORD v)
{
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
    p[2] = (BYTE)(v >> 16);
    p[3] = (BYTE)(v >> 24);
}

// Single-byte form of KitAppend; its failure is passed on so the encoder can stop at once.
bool AppendByte(CArray<BYTE>& out, BYTE b)
{
    return KitAppend(out, &b, 1);
}
} // namespace

// Bytes 0..3 are not read. pHeader must be non-null, and it is left untouched when false is
// returned.
bool PidReadHeader(const BYTE* pData, DWORD dwSize, PidHeader* pHeader)
{
    if (!pData || dwSize < kPidHeaderSize)
        return false;
    pHeader->dwFlags = ReadU32(pData + 4);
    pHeader->dwWidth = ReadU32(pData + 8);
    pHeader->dwHeight = ReadU32(pData + 12);
    pHeader->nXOffset = (LONG)ReadU32(pData + 16);
    pHeader->nYOffset = (LONG)ReadU32(pData + 20);
    pHeader->dwTransparent = ReadU32(pData + 24);
    return true;
}

// Each row is coded on its own, so no run crosses a row end. A row splits into maximal runs of
// transparent or opaque pixels. A skip run becomes the single byte kPidSkipBase + n, and a literal
// run becomes n followed by its n pixels. Example with nTransparent 0 and the row 0 0 0 5 7: 0x83,
// then 0x02 0x05 0x07. On a failed append, out is left partly filled.
bool PidEncodeRuns(const BYTE* pPixels, DWORD nWidth, DWORD nHeight, int nTransparent, CArray<BYTE>& out)
{
    for (DWORD y = 0; y < nHeight; ++y)
    {
        const BYTE* pRow = pPixels + (size_t)y * nWidth;
        for (DWORD x = 0; x < nWidth;)
        {
            bool bSkip = pRow[x] == nTransparent;
            DWORD n = 1;
            // The cap keeps a literal count below kPidSkipBase and a skip byte within 0x81..0xFE,
            // so the decoder tells them apart by value alone.
            while (x + n < nWidth && n < kPidMaxRun && (pRow[x + n] == nTransparent) == bSkip)
                ++n;
            if (bSkip)
            {
                if (!AppendByte(out, (BYTE)(kPidSkipBase + n)))
                    return false;
            }
            else if (!AppendByte(out, (BYTE)n) || !KitAppend(out, pRow + x, n))
            {
                return false;
            }
            x += n;
        }
    }
    return true;
}

// nPos walks pSrc across all rows, and each row must be filled exactly by whole runs. Example:
// 0x83 0x02 0x05 0x07 at width 5 gives three nFill pixels, then 5 and 7, with the mask 1 1 1 0 0.
// A zero count (byte 0x00 or 0x80) uses up one byte and adds no pixels.
bool PidDecodeRuns(const BYTE* pSrc, DWORD dwSrcSize, DWORD nWidth, DWORD nHeight, BYTE nFill, BYTE* pPixels,
                   BYTE* pMask)
{
    DWORD nPos = 0;
    for (DWORD y = 0; y < nHeight; ++y)
    {
        BYTE* pRow = pPixels + (size_t)y * nWidth;
        BYTE* pMaskRow = pMask ? pMask + (size_t)y * nWidth : nullptr;
        DWORD x = 0;
        while (x < nWidth)
        {
            if (nPos >= dwSrcSize)
                return false;
            BYTE b = pSrc[nPos++];
            bool bSkip = b >= kPidSkipBase;
            DWORD n = bSkip ? (DWORD)(b - kPidSkipBase) : b;
            // Both limits are written as subtractions that cannot wrap, since x < nWidth and nPos
            // <= dwSrcSize here. A run may not pass the row end, and a literal may not read past
            // the source.
            if (n > nWidth - x || (!bSkip && n > dwSrcSize - nPos))
                return false;
            if (bSkip)
                memset(pRow + x, nFill, n);
            else
                memcpy(pRow + x, pSrc + nPos, n);
            if (pMaskRow)
                memset(pMaskRow + x, bSkip ? 1 : 0, n);
            if (!bSkip)
                nPos += n;
            x += n;
        }
    }
    return true;
}

// out is cleared first. Header bytes 0..3 stay zero. Example: bRuns true with no palette and
// nTransparent 0 gives the flags 0x3D | 0x100 = 0x13D. bRuns false with nTransparent -1 gives 0x3D
// & ~0x20 = 0x1D.
bool PidBuildFile(bool bRuns, DWORD nWidth, DWORD nHeight, LONG nXOffset, LONG nYOffset, int nTransparent,
                  const BYTE* pCoded, DWORD dwCodedSize, const BYTE* pPaletteRgb, CArray<BYTE>& out)
{
    out.RemoveAll();
    DWORD dwFlags = kPidWriterFlags;
    if (!bRuns)
        dwFlags &= ~(DWORD)PID_FLAG_RUNS;
    if (pPaletteRgb)
        dwFlags |= PID_FLAG_PALETTE;
    bool bTransparent = nTransparent >= 0 && nTransparent <= 255;
    if (bTransparent)
        dwFlags |= PID_FLAG_TRANSPARENT;
    BYTE header[kPidHeaderSize] = {};
    PutU32(header + 4, dwFlags);
    PutU32(header + 8, nWidth);
    PutU32(header + 12, nHeight);
    // A negative offset is stored as its two's-complement word, and PidReadHeader casts it back to
    // LONG.
    PutU32(header + 16, (DWORD)nXOffset);
    PutU32(header + 20, (DWORD)nYOffset);
    PutU32(header + 24, bTransparent ? (DWORD)nTransparent : 0);
    // The chain stops at the first failed append. When a palette is given, exactly kPidPaletteSize
    // bytes of it are appended.
    return KitAppend(out, header, kPidHeaderSize) && KitAppend(out, pCoded, dwCodedSize) &&
           (!pPaletteRgb || KitAppend(out, pPaletteRgb, kPidPaletteSize));
}

// The whole file is built in memory first, so nothing is opened when the path is empty or the
// build fails.
bool PidWriteFile(const char* pszPath, bool bRuns, DWORD nWidth, DWORD nHeight, LONG nXOffset, LONG nYOffset,
                  int nTransparent, const BYTE* pCoded, DWORD dwCodedSize, const BYTE* pPaletteRgb)
{
    CArray<BYTE> file;
    if (!pszPath || !pszPath[0] ||
        !PidBuildFile(bRuns, nWidth, nHeight, nXOffset, nYOffset, nTransparent, pCoded, dwCodedSize, pPaletteRgb, file))
        return false;
    CFile f;
    if (!f.Open(pszPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    // The write result is kept so that Close still runs after a failed write; both must succeed.
    BOOL bOk = f.Write(&file[0], (UINT)file.GetSize());
    return f.Close() && bOk;
}
