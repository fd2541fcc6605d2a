// CDirectSurf: the loaders that go through the image kit (PNG, JPEG, JPEG-2000, TGA, the
// registered custom decoder and images the caller decoded), and the plain copy of a kit
// image into a new surface.
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

#include "lib/ImageKit/CKitImage.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "orv32/libs/DDrawMgr/DDImageLoad.h"

#include <cstring>

namespace
{
// What a kind of kit image may be and keep.
enum KitKind
{
    kKindPng,    // raised to 24 bits; alpha while g_bPngAlpha is set
    kKindPlain,  // JPEG, JPEG-2000, TGA: exactly 24 bits, never alpha
    kKindCustom, // exactly 24 bits, alpha when it has one
    kKindImage,  // the caller's image: the same, and system memory when it keeps alpha
};

// Byte 3 of each 32-bit pixel := the image's alpha, row by row through the pitch. Surfaces
// of other depths have no byte for it and are left alone. TRUE when the alpha was written.
BOOL CopyAlpha(CDirectSurf* pSurf, const CKitImage& image)
{
    if (pSurf->GetBitsPerPixel() != 32)
        return FALSE;
    BYTE* pBits = (BYTE*)pSurf->Lock(nullptr);
    if (!pBits)
        return FALSE;
    int nWidth = pSurf->GetWidth(), nHeight = pSurf->GetHeight(), nPitch = pSurf->GetPitch();
    for (int y = 0; y < nHeight; ++y)
    {
        // Surface row y takes alpha row nHeight-1-y, matching the bottom-up order used to fill the
        // colour; with height 4, surface row 0 reads alpha row 3.
        const BYTE* pAlpha = image.AlphaGetPointer(nHeight - 1 - y);
        BYTE* pRow = pBits + (size_t)y * nPitch;
        for (int x = 0; x < nWidth; ++x)
            pRow[x * 4 + 3] = pAlpha[x];
    }
    pSurf->Unlock();
    return TRUE;
}

// Shared tail of every kit loader: it checks the image, decides on alpha and memory caps, finds a
// palette for 8-bit targets, then creates the surface (bCreate) or checks its size, fills the
// colour bottom-up from the 24-bit rows and finally copies the alpha. A failure after Init returns
// 0 without undoing the Init.
int LoadKit(CDirectSurf* pSurf, CDirectDrawMgr* pMgr, CKitImage& image, KitKind kind, bool bCreate, DWORD dwCaps,
            int nDepthArg)
{
    if (!image.IsValid())
        return 0;
    // Only PNG is raised to 24 bits; any other kind at another depth is refused by the next check.
    if (kind == kKindPng && image.GetBpp() != 24 && !image.IncreaseBpp(24))
        return 0;
    if (image.GetBpp() != 24)
        return 0;
    int nWidth = (int)image.GetWidth(), nHeight = (int)image.GetHeight();
    // Loading into an existing surface needs exactly the image's dimensions; nothing is scaled.
    if (!bCreate && (pSurf->GetWidth() != nWidth || pSurf->GetHeight() != nHeight))
        return 0;
    // PNG keeps alpha only while g_bPngAlpha is set, plain kinds never keep it, and custom and
    // caller images keep it whenever the image has a valid alpha channel.
    bool bAlpha = image.AlphaIsValid() && (kind == kKindPng ? g_bPngAlpha : kind != kKindPlain);
    // Only PNG and caller images with alpha are moved to system memory; custom images keep the
    // caller's caps. On the load-into path the caps are not used.
    if (bAlpha && (kind == kKindPng || kind == kKindImage))
        dwCaps = DDSysMemCaps(dwCaps);

    const BYTE* pPalette = nullptr;
    // A palette is needed whenever the target depth (nDepthArg, else the manager's) is 8, or, when
    // loading into a surface, whenever that surface is 8-bit; a missing manager or default palette
    // then fails the load.
    if (DDTargetDepth(pMgr, nDepthArg) == 8 || (!bCreate && pSurf->GetBitsPerPixel() == 8))
    {
        pPalette = pMgr ? pMgr->GetDefaultPalette() : nullptr;
        if (!pPalette)
            return 0;
    }
    if (bCreate && !pSurf->Init(pMgr, nWidth, nHeight, 0, dwCaps))
        return 0;
    // The kit image's effective width is passed as the source stride, so padded rows are stepped
    // correctly by the 24-bit paths.
    if (!DDFillSurface(pSurf, image.GetBits(0), 24, (int)image.GetEffWidth(), pPalette, kRowsBottomUp))
        return 0;
    // FillLocked has just cleared the alpha flag; it is set again only if CopyAlpha wrote the
    // bytes, so non-32-bit surfaces or a failed lock stay without alpha.
    if (bAlpha)
        pSurf->SetAlphaChannel(CopyAlpha(pSurf, image));
    return 1;
}

// Decodes into a local kit image that is destroyed on return, so the surface keeps only the copied
// pixels; null data or a failed decode gives 0.
int LoadEncoded(CDirectSurf* pSurf, CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwFormat,
                KitKind kind, bool bCreate, DWORD dwCaps, int nDepthArg)
{
    CKitImage image;
    if (!pData || !image.Decode(pData, dwSize, dwFormat))
        return 0;
    return LoadKit(pSurf, pMgr, image, kind, bCreate, dwCaps, nDepthArg);
}

// Without a registered decoder, or with null data, this gives 0; the decoder fills a fresh image,
// which then goes through LoadKit as kKindCustom with depth 0, so the manager's depth applies.
int LoadCustom(CDirectSurf* pSurf, CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, bool bCreate, DWORD dwCaps)
{
    CKitImage image;
    if (!g_pCustomImageDecoder || !pData || !g_pCustomImageDecoder->Decode(&image, pData, dwSize))
        return 0;
    return LoadKit(pSurf, pMgr, image, kKindCustom, bCreate, dwCaps, 0);
}
} // namespace

// ---- JPEG ----

int CDirectSurf::CreateFromJpgMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps, int nDepth)
{
    // nDepth goes to DDTargetDepth: a value of 1 or more overrides the manager's depth when
    // choosing whether an 8-bit palette is needed.
    return LoadEncoded(this, pMgr, pData, dwSize, KIT_FORMAT_JPG, kKindPlain, true, dwCaps, nDepth);
}

int CDirectSurf::CreateFromJpgFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps, int nDepth)
{
    // The file forms hand their memory form to DDLoadFromFile as a callback taking a data pointer
    // and a size, and return what that callback gives.
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return CreateFromJpgMemory(pMgr, p, n, dwCaps, nDepth); });
}

int CDirectSurf::LoadJpgFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, int nDepth)
{
    return LoadEncoded(this, pMgr, pData, dwSize, KIT_FORMAT_JPG, kKindPlain, false, 0, nDepth);
}

int CDirectSurf::LoadJpgFromFile(CDirectDrawMgr* pMgr, const char* pszPath, int nDepth)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadJpgFromMemory(pMgr, p, n, nDepth); });
}

// ---- PNG ----

int CDirectSurf::CreateFromPngMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps, int nDepth)
{
    return LoadEncoded(this, pMgr, pData, dwSize, KIT_FORMAT_PNG, kKindPng, true, dwCaps, nDepth);
}

int CDirectSurf::CreateFromPngFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps, int nDepth)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return CreateFromPngMemory(pMgr, p, n, dwCaps, nDepth); });
}

int CDirectSurf::LoadPngFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, int nDepth)
{
    return LoadEncoded(this, pMgr, pData, dwSize, KIT_FORMAT_PNG, kKindPng, false, 0, nDepth);
}

int CDirectSurf::LoadPngFromFile(CDirectDrawMgr* pMgr, const char* pszPath, int nDepth)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadPngFromMemory(pMgr, p, n, nDepth); });
}

// ---- JPEG-2000 ----

int CDirectSurf::CreateFromJp2Memory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps)
{
    return LoadEncoded(this, pMgr, pData, dwSize, KIT_FORMAT_JP2, kKindPlain, true, dwCaps, 0);
}

int CDirectSurf::CreateFromJp2File(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return CreateFromJp2Memory(pMgr, p, n, dwCaps); });
}

int CDirectSurf::LoadJp2FromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize)
{
    return LoadEncoded(this, pMgr, pData, dwSize, KIT_FORMAT_JP2, kKindPlain, false, 0, 0);
}

int CDirectSurf::LoadJp2FromFile(CDirectDrawMgr* pMgr, const char* pszPath)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadJp2FromMemory(pMgr, p, n); });
}

// ---- TGA ----

int CDirectSurf::CreateFromTgaMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps)
{
    return LoadEncoded(this, pMgr, pData, dwSize, KIT_FORMAT_TGA, kKindPlain, true, dwCaps, 0);
}

int CDirectSurf::CreateFromTgaFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return CreateFromTgaMemory(pMgr, p, n, dwCaps); });
}

int CDirectSurf::LoadTgaFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize)
{
    return LoadEncoded(this, pMgr, pData, dwSize, KIT_FORMAT_TGA, kKindPlain, false, 0, 0);
}

int CDirectSurf::LoadTgaFromFile(CDirectDrawMgr* pMgr, const char* pszPath)
{
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadTgaFromMemory(pMgr, p, n); });
}

// ---- The registered custom decoder ----

int CDirectSurf::CreateFromCustomMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize, DWORD dwCaps)
{
    return LoadCustom(this, pMgr, pData, dwSize, true, dwCaps);
}

int CDirectSurf::CreateFromCustomFile(CDirectDrawMgr* pMgr, const char* pszPath, DWORD dwCaps)
{
    // Checked before DDLoadFromFile is called, so no file work happens without a decoder;
    // LoadCustom checks again on the memory path.
    if (!g_pCustomImageDecoder)
        return 0;
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return CreateFromCustomMemory(pMgr, p, n, dwCaps); });
}

int CDirectSurf::LoadCustomFromMemory(CDirectDrawMgr* pMgr, const BYTE* pData, DWORD dwSize)
{
    return LoadCustom(this, pMgr, pData, dwSize, false, 0);
}

int CDirectSurf::LoadCustomFromFile(CDirectDrawMgr* pMgr, const char* pszPath)
{
    if (!g_pCustomImageDecoder)
        return 0;
    return DDLoadFromFile(pszPath, [&](const BYTE* p, DWORD n) { return LoadCustomFromMemory(pMgr, p, n); });
}

// ---- Images the caller decoded ----

int CDirectSurf::CreateFromCxImage(CDirectDrawMgr* pMgr, CKitImage* pImage, DWORD, DWORD dwCaps)
{
    // A null image gives 0; the image stays the caller's and is only read through LoadKit.
    return pImage ? LoadKit(this, pMgr, *pImage, kKindImage, true, dwCaps, 0) : 0;
}

int CDirectSurf::LoadFromCxImage(CDirectDrawMgr* pMgr, CKitImage* pImage)
{
    return pImage ? LoadKit(this, pMgr, *pImage, kKindImage, false, 0, 0) : 0;
}

// Builds a new surface at the display depth from an 8- or 24-bit kit image, with caps 0 and no
// alpha handling; there is no size check because it always calls Init.
int CDirectSurf::CopyFromKitImage(CDirectDrawMgr* pMgr, CKitImage* pImage)
{
    if (!pImage || !pImage->IsValid() || (pImage->GetBpp() != 8 && pImage->GetBpp() != 24))
        return 0;
    int nImageBits = (int)pImage->GetBpp();
    int nDisplay = DDTargetDepth(pMgr, 0);
    // An 8-bit image brings its own colours; a 24-bit one going to an 8-bit display takes
    // the display's palette.
    BYTE abTable[256 * 4];
    const BYTE* pPalette = nullptr;
    // The kit palette's bytes 0 and 2 are swapped into red, green, blue, 0 entries, the order the
    // 8-bit converters read (entry byte 0 as red). When both image and display are 8-bit, no
    // palette is given and the indices are copied as they are.
    if (nImageBits == 8 && nDisplay != 8)
    {
        const BYTE* pBgr = pImage->GetPalette();
        for (int i = 0; i < 256; ++i)
        {
            abTable[i * 4 + 0] = pBgr[i * 4 + 2];
            abTable[i * 4 + 1] = pBgr[i * 4 + 1];
            abTable[i * 4 + 2] = pBgr[i * 4 + 0];
            abTable[i * 4 + 3] = 0;
        }
        pPalette = abTable;
    }
    else if (nImageBits != 8 && nDisplay == 8)
    {
        pPalette = pMgr ? pMgr->GetDefaultPalette() : nullptr;
        if (!pPalette)
            return 0;
    }
    if (!Init(pMgr, (int)pImage->GetWidth(), (int)pImage->GetHeight(), 0, 0))
        return 0;
    return DDFillSurface(this, pImage->GetBits(0), nImageBits, (int)pImage->GetEffWidth(), pPalette, kRowsBottomUp);
}
