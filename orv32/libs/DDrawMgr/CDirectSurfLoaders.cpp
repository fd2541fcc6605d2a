// CDirectSurf: the shared steps of the image loaders, and the PID and PCX loaders, whose
// byte run-length data is decoded here into a bounded buffer before it fills the surface.
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include "lib/ImageKit/CKitImage.h"
#include "lib/ImageKit/KitPcx.h"
#include "orv32/libs/DDrawMgr/DDImageLoad.h"
#include "orv32/libs/DDrawMgr/PidFormat.h"
#include "platform/CFile.h"

#include <cstdlib>
#include <cstring>

// An explicit depth of 1 or more wins; otherwise the manager's depth; otherwise kDeviceDepth when
// there is no manager or it reports 0. Examples: (manager at 16, 0) gives 16, (null, 0) gives
// kDeviceDepth, (manager at 16, 32) gives 32.
int DDTargetDepth(const CDirectDrawMgr* pMgr, int nDepthArg)
{
    if (nDepthArg >= 1)
        return nDepthArg;
    int nDepth = pMgr ? (int)pMgr->GetBitsPerPixel() : 0;
    return nDepth ? nDepth : kDeviceDepth;
}

// Clears the video-memory bit and sets the system-memory bit, keeping every other caps bit.
DWORD DDSysMemCaps(DWORD dwCaps)
{
    return (dwCaps & ~(DWORD)DDSCAPS_VIDEOMEMORY) | DDSCAPS_SYSTEMMEMORY;
}

// On any failure the outputs stay null and 0 and nothing is left allocated; on success the caller
// owns the malloc'd buffer and must free it. An empty file fails, because no buffer is allocated
// for length 0.
bool DDReadWholeFile(const char* pszPath, BYTE** ppData, DWORD* pdwSize)
{
    *ppData = nullptr;
    *pdwSize = 0;
    if (!pszPath || !pszPath[0])
        return false;
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::typeBinary))
        return false;
    LONG nLength = file.GetLength();
    BYTE* pData = nLength > 0 ? (BYTE*)malloc((size_t)nLength) : nullptr;
    bool bOk = pData && file.Read(pData, (UINT)nLength) == (UINT)nLength;
    file.Close();
    if (!bOk)
    {
        free(pData);
        return false;
    }
    *ppData = pData;
    *pdwSize = (DWORD)nLength;
    return true;
}

// At equal depths the rows are copied with the given stride (0 means rows packed at the surface's
// row length). Otherwise a converter runs; the 8-bit converters step source rows by the width
// alone, so a padded 8-bit source is first repacked. Example: width 5, stride 8, height 2 copies 5
// bytes from offsets 0 and 8 into a 10-byte buffer, and the stride becomes 0.
int DDFillSurface(CDirectSurf* pSurf, const BYTE* pRows, int nSrcBits, int nStride, const BYTE* pPalette, int nOrder)
{
    int nWidth = pSurf->GetWidth(), nHeight = pSurf->GetHeight();
    if (pSurf->GetBitsPerPixel() == nSrcBits)
    {
        // The stride must be set before CopyRowsFrom, which reads it to step the source rows.
        pSurf->SetSourceRowStride(nStride);
        return pSurf->CopyRowsFrom(pRows, nOrder) ? 1 : 0;
    }
    BYTE* pPacked = nullptr;
    if (nSrcBits == 8 && nStride != 0 && nStride != nWidth)
    {
        pPacked = (BYTE*)malloc((size_t)nWidth * nHeight);
        if (!pPacked)
            return 0;
        for (int y = 0; y < nHeight; ++y)
            memcpy(pPacked + (size_t)y * nWidth, pRows + (size_t)y * nStride, nWidth);
        pRows = pPacked;
        nStride = 0;
    }
    // Set on every call, even to 0, so a stride left on the surface by an earlier fill does not
    // apply to this one.
    pSurf->SetSourceRowStride(nStride);
    int nResult = pSurf->ConvertFrom(pRows, nSrcBits, pPalette, nOrder) ? 1 : 0;
    // pPacked is null when no repacking happened, and freeing null does nothing.
    free(pPacked);
    return nResult;
}

namespace
{
// The palette for an 8-bit source: the file's (768 bytes of red, green, blue) when the
// surface is deeper, none at 8 bits. False when a deeper surface has no palette to use.
bool PaletteFor8Bit(int nTargetDepth, const BYTE* pFileRgb, const BYTE* pDefault, BYTE* pTable,
                    const BYTE** ppPalette)
{
    *ppPalette = nullptr;
    // An 8-bit target takes the indices unchanged, so no palette is needed.
    if (nTargetDepth == 8)
        return true;
    // The file's 3-byte triples are widened to 4-byte entries with a zero fourth byte: file bytes
    // 10, 20, 30 for entry 1 become table bytes 4 to 7 as 10, 20, 30, 0.
    if (pFileRgb)
    {
        for (int i = 0; i < 256; ++i)
        {
            pTable[i * 4 + 0] = pFileRgb[i * 3 + 0];
            pTable[i * 4 + 1] = pFileRgb[i * 3 + 1];
            pTable[i * 4 + 2] = pFileRgb[i * 3 + 2];
            pTable[i * 4 + 3] = 0;
        }
        *ppPalette = pTable;
        return true;
    }
    *ppPalette = pDefault;
    // Without a file palette the manager's default is used, and its absence fails the load.
    return pDefault != nullptr;
}

// A decode buffer that frees itself on every path.
struct Buffer
{
    BYTE* p = nullptr;
    ~Buffer() { free(p); }
};
} // namespace

// ---- PID (byte run-length coding) ----

namespace
{
// Reads the PID header, builds the palette, decodes the whole picture into a buffer, then creates
// or size-checks the surface, fills it top-down and applies the colour key when the header asks
// for it. Returns 1 or 0.
int LoadPid(CDirectSurf* pSurf, CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, bool bCreate, DWORD dwCaps,
            DWORD dwColorKey)
{
    PidHeader hdr;
    // Widths that are not a multiple of 4, or sizes KitSizeAllowed refuses, are rejected before
    // anything is allocated.
    if (!PidReadHeader(pData, dwSize, &hdr) || hdr.dwWidth % 4 != 0 || !KitSizeAllowed(hdr.dwWidth, hdr.dwHeight))
        return 0;
    if (!bCreate && (pSurf->GetWidth() != (int)hdr.dwWidth || pSurf->GetHeight() != (int)hdr.dwHeight))
        return 0;
    // PID_FLAG_SYSMEM is tested first, so it wins when both memory flags are set; NOSYSMEM only
    // clears the system-memory bit.
    if (hdr.dwFlags & PID_FLAG_SYSMEM)
        dwCaps = DDSysMemCaps(dwCaps);
    else if (hdr.dwFlags & PID_FLAG_NOSYSMEM)
        dwCaps &= ~(DWORD)DDSCAPS_SYSTEMMEMORY;

    // The coded data runs to the palette, or to the end of the file.
    DWORD dwDataEnd = dwSize;
    const BYTE* pFileRgb = nullptr;
    if (hdr.dwFlags & PID_FLAG_PALETTE)
    {
        // The palette takes the last kPidPaletteSize bytes of the file, so a file no longer than
        // that is refused.
        if (dwSize <= kPidPaletteSize)
            return 0;
        pFileRgb = pData + dwSize - kPidPaletteSize;
        dwDataEnd = dwSize - kPidPaletteSize;
    }
    // Becomes 0 when the header reaches the data end, leaving RleCanHold to decide whether that is
    // enough.
    DWORD dwCoded = dwDataEnd > kPidHeaderSize ? dwDataEnd - kPidHeaderSize : 0;
    // A new surface takes the target depth (the manager's, else kDeviceDepth); an existing one
    // keeps its own depth.
    int nTarget = bCreate ? DDTargetDepth(pMgr, 0) : pSurf->GetBitsPerPixel();
    BYTE abTable[256 * 4];
    const BYTE* pPalette = nullptr;
    if (!PaletteFor8Bit(nTarget, pFileRgb, pMgr ? pMgr->GetDefaultPalette() : nullptr, abTable, &pPalette))
        return 0;

    // The product is taken in 64 bits so it cannot wrap before RleCanHold checks it; 65536 by
    // 65536 is 2^32, which would be 0 in 32 bits.
    uint64_t nPixels = (uint64_t)hdr.dwWidth * hdr.dwHeight;
    Buffer pixels;
    // The whole picture is decoded before Init, so a file that fails to decode never creates a
    // surface.
    if (!RleCanHold(dwCoded, nPixels) || !(pixels.p = (BYTE*)malloc((size_t)nPixels)) ||
        !RleDecodeLines(pData + kPidHeaderSize, dwCoded, hdr.dwWidth, hdr.dwWidth, hdr.dwHeight, pixels.p))
        return 0;
    if (bCreate && !pSurf->Init(pMgr, (int)hdr.dwWidth, (int)hdr.dwHeight, 0, dwCaps))
        return 0;
    // The decoded buffer holds packed top-down rows of one byte per pixel, hence stride 0.
    if (!DDFillSurface(pSurf, pixels.p, 8, 0, pPalette, kRowsTopDown))
        return 0;
    // The key is applied only after a successful fill; without the flag, dwColorKey is not used.
    if (hdr.dwFlags & PID_FLAG_COLORKEY)
        pSurf->SetColorKey(dwColorKey);
    return 1;
}
} // namespace

int CDirectSurf::CreateFromPidMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps,
                                     DWORD dwColorKey)
{
    return LoadPid(this, pMgr, pData, dwSize, true, dwCaps, dwColorKey);
}

int CDirectSurf::CreateFromPidFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps, DWORD dwColorKey)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadPid(this, pMgr, p, n, true, dwCaps, dwColorKey); });
}

int CDirectSurf::LoadPidFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwColorKey)
{
    return LoadPid(this, pMgr, pData, dwSize, false, 0, dwColorKey);
}

int CDirectSurf::LoadPidFromFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwColorKey)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadPid(this, pMgr, p, n, false, 0, dwColorKey); });
}

// ---- PCX ----

namespace
{
// Reads the PCX header, picks the palette, decodes the planes, creates or size-checks the surface,
// interleaves three-plane rows into pixels and fills top-down. Returns 1 or 0.
int LoadPcx(CDirectSurf* pSurf, CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, bool bCreate, DWORD dwCaps)
{
    KitPcxHeader header;
    if (!KitPcxReadHeader(pData, dwSize, &header))
        return 0;
    int nWidth = (int)header.dwWidth, nHeight = (int)header.dwHeight, nPlanes = (int)header.nPlanes;
    if (!bCreate && (pSurf->GetWidth() != nWidth || pSurf->GetHeight() != nHeight))
        return 0;
    // Each plane gives 8 bits per pixel, so one plane is an 8-bit source and three planes are a
    // 24-bit source.
    int nSrcBits = nPlanes * 8;
    int nTarget = bCreate ? DDTargetDepth(pMgr, 0) : pSurf->GetBitsPerPixel();

    DWORD dwDataEnd = dwSize;
    BYTE abTable[256 * 4];
    const BYTE* pPalette = nullptr;
    if (nSrcBits == 8 && nTarget != 8)
    {
        // The palette ends the file; the data stops before it.
        if (dwSize < kKitPcxHeaderSize + kKitPcxPaletteSize)
            return 0;
        dwDataEnd = dwSize - kKitPcxPaletteSize;
        // The result is not checked because a non-null file palette always makes PaletteFor8Bit
        // succeed.
        PaletteFor8Bit(nTarget, pData + dwDataEnd, nullptr, abTable, &pPalette);
    }
    else if (nSrcBits == 24 && nTarget == 8)
    {
        pPalette = pMgr ? pMgr->GetDefaultPalette() : nullptr;
        if (!pPalette)
            return 0;
    }

    Buffer planes;
    // The decode is limited to dwDataEnd, so a trailing palette is not read as image data; the
    // Buffer frees the planes on every return.
    if (!(planes.p = KitPcxDecodePlanes(pData, dwDataEnd, header)))
        return 0;

    // Decoding comes before Init, so a bad file never creates a surface.
    if (bCreate && !pSurf->Init(pMgr, nWidth, nHeight, 0, dwCaps))
        return 0;
    // Three planes per row become red, green, blue per pixel for a conversion, and blue,
    // green, red (the surface's own order) for a plain copy.
    Buffer rgb;
    const BYTE* pRows = planes.p;
    if (nPlanes == 3)
    {
        // Each decoded row holds three planes of nWidth bytes one after another; interleaving
        // turns each row into nWidth 3-byte pixels in a packed buffer.
        if (!(rgb.p = (BYTE*)malloc((size_t)nWidth * nHeight * 3)))
            return 0;
        // With a 32-bit surface, Convert24To32 reads top-down, stride-0 rows as red, green, blue,
        // so the interleaving must not use the surface's order here.
        bool bSurfaceOrder = pSurf->GetBitsPerPixel() == 24;
        for (int y = 0; y < nHeight; ++y)
            KitPcxInterleaveRow(planes.p + (size_t)y * 3 * nWidth, (DWORD)nWidth, bSurfaceOrder,
                                rgb.p + (size_t)y * nWidth * 3);
        pRows = rgb.p;
    }
    // Both the interleaved and the single-plane buffers are packed, hence stride 0.
    return DDFillSurface(pSurf, pRows, nSrcBits, 0, pPalette, kRowsTopDown);
}
} // namespace

int CDirectSurf::CreateFromPcxMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps)
{
    return LoadPcx(this, pMgr, pData, dwSize, true, dwCaps);
}

int CDirectSurf::CreateFromPcxFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadPcx(this, pMgr, p, n, true, dwCaps); });
}

int CDirectSurf::LoadPcxFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize)
{
    return LoadPcx(this, pMgr, pData, dwSize, false, 0);
}

int CDirectSurf::LoadPcxFromFile(CDirectDrawMgr* pMgr, const char* pszPath)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadPcx(this, pMgr, p, n, false, 0); });
}
