// CDirectSurf: BMP files. Reading uncompressed 8- and 24-bit images, every offset and row
// checked against the bytes there are; writing 8-, 16- and 24-bit surfaces (16-bit ones
// as 24-bit files).
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include "lib/ImageKit/CKitImage.h"
#include "orv32/libs/DDrawMgr/CDirectPal.h"
#include "orv32/libs/DDrawMgr/DDImageLoad.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "platform/CFile.h"

#include <cstdlib>
#include <cstring>

namespace
{
const DWORD kBmpFileHeaderSize = 14;
const DWORD kBmpInfoHeaderSize = 40;
const DWORD kBmpPaletteOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize; // 54
const DWORD kBmpPaletteEntries = 256;
// Written files: 16- and 24-bit ones put four zero bytes behind the info header.
const DWORD kBmpPixelOffset24 = kBmpPaletteOffset + 4;                          // 58
const DWORD kBmpPixelOffset8 = kBmpPaletteOffset + kBmpPaletteEntries * 4;      // 1078

inline DWORD ReadU32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

inline void PutU16(BYTE* p, DWORD v)
{
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
}

inline void PutU32(BYTE* p, DWORD v)
{
    PutU16(p, v);
    PutU16(p + 2, v >> 16);
}

// Bytes per stored row: padded to a multiple of 4.
inline DWORD BmpStride(DWORD nWidth, DWORD nBytesPerPixel)
{
    return (nWidth * nBytesPerPixel + 3) & ~3u;
}

int LoadBmp(CDirectSurf* pSurf, CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, bool bCreate, DWORD dwCaps)
{
    if (!pData || dwSize < kBmpPaletteOffset)
        return 0;
    LONG nWidth = (LONG)ReadU32(pData + 18);
    LONG nHeight = (LONG)ReadU32(pData + 22);
    int nBits = pData[28] | (pData[29] << 8);
    // Top-down files (negative height) are not read.
    if ((nBits != 8 && nBits != 24) || nWidth < 1 || nHeight < 1 || !KitSizeAllowed(nWidth, nHeight))
        return 0;
    if (!bCreate && (pSurf->GetWidth() != nWidth || pSurf->GetHeight() != nHeight))
        return 0;

    DWORD dwStride = BmpStride(nWidth, nBits / 8);
    uint64_t nOffset = ReadU32(pData + 10);
    // Every row, the last one without its padding, must lie inside the data.
    if (nOffset + (uint64_t)dwStride * (nHeight - 1) + (uint64_t)nWidth * (nBits / 8) > dwSize)
        return 0;

    int nTarget = bCreate ? DDTargetDepth(pMgr, 0) : pSurf->GetBitsPerPixel();
    BYTE abTable[kBmpPaletteEntries * 4] = {};
    const BYTE* pPalette = nullptr;
    if (nBits == 24 && nTarget == 8)
    {
        pPalette = pMgr ? pMgr->GetDefaultPalette() : nullptr;
        if (!pPalette)
            return 0;
    }
    else if (nBits == 8 && nTarget != 8)
    {
        // The colour table runs from the end of the info header to the pixels; missing
        // entries stay black, and a file with none is refused. The info header says its own
        // size (40, or 108 and 124 in the later forms that common tools write); a smaller
        // size is taken as 40, the layout the fields above are read with.
        uint64_t nPalette = kBmpFileHeaderSize + (uint64_t)ReadU32(pData + kBmpFileHeaderSize);
        if (nPalette < kBmpPaletteOffset)
            nPalette = kBmpPaletteOffset;
        uint64_t nEntries = nOffset > nPalette ? (nOffset - nPalette) / 4 : 0;
        if (nEntries > kBmpPaletteEntries)
            nEntries = kBmpPaletteEntries;
        if (nEntries == 0)
            return 0;
        for (DWORD i = 0; i < nEntries; ++i)
        {
            const BYTE* e = pData + nPalette + i * 4;
            abTable[i * 4 + 0] = e[2];
            abTable[i * 4 + 1] = e[1];
            abTable[i * 4 + 2] = e[0];
        }
        pPalette = abTable;
    }
    if (bCreate && !pSurf->Init(pMgr, nWidth, nHeight, 0, dwCaps))
        return 0;
    return DDFillSurface(pSurf, pData + nOffset, nBits, (int)dwStride, pPalette, kRowsBottomUp);
}
} // namespace

int CDirectSurf::CreateFromBmpMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps)
{
    return LoadBmp(this, pMgr, pData, dwSize, true, dwCaps);
}

int CDirectSurf::CreateFromBmpFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadBmp(this, pMgr, p, n, true, dwCaps); });
}

int CDirectSurf::LoadBmpFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize)
{
    return LoadBmp(this, pMgr, pData, dwSize, false, 0);
}

int CDirectSurf::LoadBmpFromFile(CDirectDrawMgr* pMgr, const char* pszPath)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadBmp(this, pMgr, p, n, false, 0); });
}

// ---- Writing ----

namespace
{
// Opens the target: appended to when bAppend (it must exist), else created or replaced.
bool OpenForBmp(CFile& file, const char* pszPath, bool bAppend)
{
    if (bAppend)
    {
        CFile probe;
        if (!probe.Open(pszPath, CFile::modeRead | CFile::typeBinary))
            return false;
        probe.Close();
        return file.Open(pszPath, CFile::modeWrite | CFile::modeNoTruncate | CFile::typeBinary) != 0;
    }
    return file.Open(pszPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary) != 0;
}

// The 14-byte file header and the 40-byte info header of a file of nBits per pixel, and
// zeros from there up to the pixels (p holds that many bytes).
void BuildHeaders(BYTE* p, DWORD nWidth, DWORD nHeight, int nBits)
{
    DWORD dwOffset = nBits == 8 ? kBmpPixelOffset8 : kBmpPixelOffset24;
    DWORD dwStride = BmpStride(nWidth, nBits / 8);
    memset(p, 0, dwOffset);
    p[0] = 'B';
    p[1] = 'M';
    PutU32(p + 2, dwOffset + dwStride * nHeight);
    PutU32(p + 10, dwOffset);
    PutU32(p + 14, kBmpInfoHeaderSize);
    PutU32(p + 18, nWidth);
    PutU32(p + 22, nHeight);
    PutU16(p + 26, 1);
    PutU16(p + 28, (DWORD)nBits);
}
} // namespace

// The shared steps of the three writers; fnRow(row pixels, out) fills one file row.
template <typename RowFn>
static int WriteBmp(CDirectSurf* pSurf, const char* pszPath, DWORD dwAppend, int nFileBits, const BYTE* pPalEntries,
                    RowFn fnRow)
{
    DWORD nWidth = pSurf->GetWidth(), nHeight = pSurf->GetHeight();
    BYTE abHead[kBmpPixelOffset8];
    BuildHeaders(abHead, nWidth, nHeight, nFileBits);
    DWORD dwHeadSize = kBmpPixelOffset24;
    if (nFileBits == 8)
    {
        for (DWORD i = 0; i < kBmpPaletteEntries; ++i)
        {
            BYTE* e = abHead + kBmpPaletteOffset + i * 4;
            e[0] = pPalEntries[i * 4 + 2];
            e[1] = pPalEntries[i * 4 + 1];
            e[2] = pPalEntries[i * 4 + 0];
            e[3] = 0;
        }
        dwHeadSize = kBmpPixelOffset8;
    }
    DWORD dwStride = BmpStride(nWidth, nFileBits / 8);
    BYTE* pRow = (BYTE*)calloc(dwStride, 1);
    if (!pRow)
        return 0;
    BYTE* pBits = (BYTE*)pSurf->Lock(nullptr);
    if (!pBits)
    {
        free(pRow);
        return 0;
    }
    CFile file;
    if (!OpenForBmp(file, pszPath, dwAppend != 0))
    {
        pSurf->Unlock();
        free(pRow);
        return 0;
    }
    BOOL bOk = file.Write(abHead, dwHeadSize);
    int nPitch = pSurf->GetPitch();
    for (DWORD y = nHeight; bOk && y-- > 0;)
    {
        fnRow(pBits + (size_t)y * nPitch, pRow);
        bOk = file.Write(pRow, dwStride);
    }
    pSurf->Unlock();
    free(pRow);
    return file.Close() && bOk ? 1 : 0;
}

int CDirectSurf::SaveBmp(const char* pszPath, CDirectPal* pPal, DWORD dwAppend)
{
    switch (GetBitsPerPixel())
    {
    case 24:
        return SaveBmp24(pszPath, dwAppend);
    case 16:
        return SaveBmp16(pszPath, dwAppend);
    case 8:
        return SaveBmp8(pszPath, pPal, dwAppend);
    default:
        return 0;
    }
}

int CDirectSurf::SaveBmp24(const char* pszPath, DWORD dwAppend)
{
    if (!IsValid() || !pszPath || !pszPath[0] || GetBitsPerPixel() != 24)
        return 0;
    DWORD nBytes = (DWORD)GetWidth() * 3;
    return WriteBmp(this, pszPath, dwAppend, 24, nullptr, [&](const BYTE* pSrc, BYTE* pOut) { memcpy(pOut, pSrc, nBytes); });
}

int CDirectSurf::SaveBmp16(const char* pszPath, DWORD dwAppend)
{
    if (!IsValid() || !pszPath || !pszPath[0] || GetBitsPerPixel() != 16)
        return 0;
    int nWidth = GetWidth();
    return WriteBmp(this, pszPath, dwAppend, 24, nullptr, [&](const BYTE* pSrc, BYTE* pOut) {
        const WORD* p = (const WORD*)pSrc;
        for (int x = 0; x < nWidth; ++x)
        {
            BYTE r, g, b;
            UnpackPixel16(p[x], &r, &g, &b);
            pOut[x * 3 + 0] = b;
            pOut[x * 3 + 1] = g;
            pOut[x * 3 + 2] = r;
        }
    });
}

int CDirectSurf::SaveBmp8(const char* pszPath, CDirectPal* pPal, DWORD dwAppend)
{
    if (!IsValid() || !pszPath || !pszPath[0] || GetBitsPerPixel() != 8 || !pPal || !pPal->GetEntryTable())
        return 0;
    DWORD nBytes = (DWORD)GetWidth();
    return WriteBmp(this, pszPath, dwAppend, 8, pPal->GetEntryTable(),
                    [&](const BYTE* pSrc, BYTE* pOut) { memcpy(pOut, pSrc, nBytes); });
}
